// Porting template of the store seam: a new platform's backend starts as a copy of this one.
// The in-memory store: tests, and the working copy behind the SQLite backend (which also
// falls back to it alone when the file cannot be used). Nothing outlives the object.
#pragma once

#include "platform/store/KeyValueStore.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

    // Public here: the SQLite backend groups its working copy along with its file.
    void BeginGroup() override;
    Expected<> EndGroup(Expected<> done) override;

private:
    StoreEntry& Slot(std::string_view key, StoreType type);
    // Inside a group: keeps what `key` holds now (or that it holds nothing) to undo with.
    void Remember(std::string_view key);

    // What the writes of the open groups replaced, oldest first, and where each open
    // group's part of it starts (empty: no group is open).
    struct Before {
        std::string key;
        std::optional<StoreEntry> entry;
    };
    std::vector<Before> undo_;
    std::vector<std::size_t> groupStarts_;

    // std::less<> lets lookups take a string_view without building a string.
    std::map<std::string, StoreEntry, std::less<>> entries_;
};
