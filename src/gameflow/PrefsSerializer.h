// Stores the progress record as one string entry of the key-value store: the Base64 text
// of its MS-NRBF bytes (see DataSaveCodec).
#pragma once

#include "gameflow/DataSave.h"
#include "platform/nrbf/Result.h"

#include <optional>
#include <string_view>

class KeyValueStore;

class PrefsSerializer {
public:
    // Serialises the record and writes the text under `prefKey`.
    static void Save(KeyValueStore& store, std::string_view prefKey, const DataSave& record);

    // Reads the text under `prefKey` (empty when the key is missing): empty text gives no
    // record; otherwise the record it decodes to. Text that does not decode to a record is
    // an error (logged here, with the reason), left in the store as it was: recovering
    // from it is the caller's decision. What the mapping had to make up is logged as a
    // warning and the record is returned.
    static nrbf::Result<std::optional<DataSave>> Load(const KeyValueStore& store, std::string_view prefKey);
};
