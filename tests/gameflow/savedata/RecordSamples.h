// The progress record in the JSON form of the reference formatter's oracle (the form the
// shared fixtures use), for tests and the round-trip tool.
#pragma once

#include "gameflow/DataSave.h"

#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <string_view>

struct JsonRecord {
    DataSave record;
    std::string library;
    bool untyped = false;  // "typeFormat": "TypesWhenNeeded"
};

// Keys left out take the values of a new record, as in the oracle. The values come out
// the way our reader maps a stored record: a null list is an empty list, null blocks
// inside a list are left out, stale "tail" slots and "sameAs" sharing are not kept.
JsonRecord RecordFromJson(const nlohmann::json& j);

// The oracle's form: every field, lists as {capacity, _version, items}, the float as its
// shortest text and its bits.
nlohmann::json RecordToJson(const DataSave& record, std::string_view library);

// Equal field by field, the float compared by its bits (so NaN equals its own bits).
bool SameRecord(const DataSave& a, const DataSave& b);

// Where two records differ, for failure messages ("" when they are the same).
std::string RecordDifference(const DataSave& a, const DataSave& b);

// A record our writer stores exactly: random values, capacities and change counters.
DataSave RandomRecord(std::mt19937& rng);

// JSON for the oracle's writer with what only other writers produce: stale tails, null
// blocks, shared lists and blocks, records without member types.
nlohmann::json RandomWildJson(std::mt19937& rng);
