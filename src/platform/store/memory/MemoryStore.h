// Porting template of the store seam: a new platform's backend starts as a copy of this one.
// The in-memory store: tests, and the working copy behind the SQLite backend (which also
// falls back to it alone when the file cannot be used). Nothing outlives the object.
#pragma once

#include "platform/store/KeyValueStore.h"

#include <functional>
#include <map>
#include <string>

class MemoryStore final : public KeyValueStore {
public:
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<StoreEntry> Entries() const override;
    void Flush() override {}
    bool IsPersistent() const override { return false; }

    // Puts a whole entry in place (the SQLite backend loads its file through this).
    void Put(StoreEntry entry);
    const StoreEntry* Find(std::string_view key) const;
    std::size_t Size() const { return entries_.size(); }

private:
    StoreEntry& Slot(std::string_view key, StoreType type);

    // std::less<> lets lookups take a string_view without building a string.
    std::map<std::string, StoreEntry, std::less<>> entries_;
};
