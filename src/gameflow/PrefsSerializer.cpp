/*
 * Passes the record through DataSaveCodec to and from one string entry, with three outcomes on
 * loading: no record, a record, or a failure.
 */
#include "gameflow/PrefsSerializer.h"

#include "gameflow/DataSaveCodec.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

#include <string>

void PrefsSerializer::Save(KeyValueStore& store, std::string_view prefKey, const DataSave& record) {
    store.SetString(prefKey, DataSaveCodec::ToBase64(record));
}

nrbf::Result<std::optional<DataSave>> PrefsSerializer::Load(const KeyValueStore& store, std::string_view prefKey) {
    std::string text = store.GetString(prefKey, "");
    // A missing key and a stored empty string look the same here; a caller that must tell them
    // apart has to check HasKey itself.
    if (text.empty()) return std::optional<DataSave>();
    auto decoded = DataSaveCodec::FromBase64(text);
    if (!decoded) {
        Log::Error("The stored progress record \"" + std::string(prefKey) + "\" cannot be read: " + decoded.Reason());
        return nrbf::Fail(decoded.Reason());
    }
    for (const std::string& w : decoded->warnings)
        Log::Warning("The stored progress record \"" + std::string(prefKey) + "\": " + w);
    return std::optional<DataSave>(std::move(decoded->record));
}
