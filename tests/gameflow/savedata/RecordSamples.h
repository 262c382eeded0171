// Progress records for the tests and the round-trip tool: the JSON form of the fixtures and
// of tools/nrbf-reference (through the one mapping, save/RecordJson.h), record comparisons,
// and random records.
#pragma once

#include "gameflow/DataSave.h"
#include "save/RecordJson.h"

#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <string_view>

// RecordJson::FromJson in its formatter form; a record it refuses throws std::runtime_error
// with the reason.
JsonRecord RecordFromJson(const nlohmann::json& j);

// RecordJson::ToJson: every field, lists as {capacity, _version, items}, the float as its
// shortest text and its bits.
nlohmann::json RecordToJson(const DataSave& record, std::string_view library);

// Equal field by field, the float compared by its bits (so NaN equals its own bits).
bool SameRecord(const DataSave& a, const DataSave& b);

// Where two records differ, for failure messages ("" when they are the same).
std::string RecordDifference(const DataSave& a, const DataSave& b);

// A record our writer stores exactly: random values, capacities and change counters.
DataSave RandomRecord(std::mt19937& rng);

// JSON for the reference formatter's writer with what only other writers produce: stale tails, null
// blocks, shared lists and blocks, records without member types.
nlohmann::json RandomWildJson(std::mt19937& rng);
