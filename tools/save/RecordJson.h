// The progress record as JSON, for people and scripts: the record's member names in their
// stored order, each list as {"capacity", "_version", "items"}, blocks as {"posX", "posY"},
// the float as its shortest decimal ("NaN", "Infinity", "-Infinity" as strings) with its
// bits beside it in "adsShowKBits", and the "library" the classes are stored under. This is
// the form of the record fixtures, so a decoded record encodes back to the same text.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "gameflow/DataSaveCodec.h"
#include "platform/nrbf/Result.h"

struct JsonRecord {
    DataSave record;
    std::string library{DataSaveCodec::kLibrary};
};

class RecordJson {
public:
    static nlohmann::ordered_json ToJson(const DataSave& record, const std::string& library);

    // Strict: unknown keys, values of the wrong type or out of range, and lists larger than
    // a record can sensibly hold are errors. A key left out takes the value of a new record;
    // a list may also be given as a plain array of items (capacity and change counter then
    // as adding the items one by one gives) or as null (empty).
    static nrbf::Result<JsonRecord> FromJson(const nlohmann::json& json);

    // Larger capacities are refused: the stored form writes every slot.
    static constexpr std::int32_t kMaxCapacity = 1 << 20;
};
