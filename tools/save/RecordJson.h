// The progress record as JSON, for people and scripts: the record's member names in their
// stored order, each list as {"capacity", "_version", "items"}, blocks as {"posX", "posY"},
// the float as its shortest decimal ("NaN", "Infinity", "-Infinity" as strings) with its
// bits beside it in "adsShowKBits", and the "library" the classes are stored under. This is
// the form of the record fixtures and of tools/nrbf-reference, so a decoded record encodes
// back to the same text. One mapping for the save inspector, the game's dump and the tests
// (the library mb_recordjson).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "gameflow/DataSaveCodec.h"
#include "platform/nrbf/Result.h"

struct JsonRecord {
    DataSave record;
    std::string library{DataSaveCodec::kLibrary};
    bool untyped = false;  // "typeFormat": "TypesWhenNeeded" (the formatter form only)
};

class RecordJson {
public:
    static nlohmann::ordered_json ToJson(const DataSave& record, const std::string& library);

    // What FromJson takes beside the record's own values.
    enum class Form {
        // The record as the game holds it: what the save inspector encodes.
        Record,
        // Also what only other writers store, as the reference formatter tool writes and
        // reads it: "typeFormat", a list's stale "tail" slots, null blocks, and "sameAs"
        // sharing of lists and blocks. They come out the way our reader maps such a stored
        // record: tails and sharing are not kept, null blocks are left out.
        Formatter,
    };

    // Strict: unknown keys, values of the wrong type or out of range, and lists larger than
    // a record can sensibly hold are errors. A key left out takes the value of a new record;
    // a list may also be given as a plain array of items (capacity and change counter then
    // as adding the items one by one gives) or as null (empty).
    static nrbf::Result<JsonRecord> FromJson(const nlohmann::json& json, Form form = Form::Record);

    // Larger capacities are refused: the stored form writes every slot.
    static constexpr std::int32_t kMaxCapacity = 1 << 20;
};
