/*
 * Keeps typed entries in an ordered map and undoes grouped writes from a log. While a group is
 * open, setters and deletes save what a key held in undo_ before they change the map. BeginGroup
 * marks a position in that log, and EndGroup rolls back to it on a Failure. Put changes the map
 * without logging.
 */
#include "platform/store/memory/MemoryStore.h"

#include <utility>

StoreEntry& MemoryStore::Slot(std::string_view key, StoreType type) {
    // Must run before the entry is touched, since it copies what the map holds now.
    Remember(key);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), StoreEntry{}).first;
        it->second.key = it->first;
    }
    StoreEntry& entry = it->second;
    // A key holds one value: writing another type drops whatever the old one left behind.
    entry.type = type;
    entry.intValue = 0;
    entry.floatValue = 0.0f;
    entry.stringValue.clear();
    return entry;
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) { Slot(key, StoreType::Int).intValue = value; }

void MemoryStore::SetFloat(std::string_view key, float value) { Slot(key, StoreType::Float).floatValue = value; }

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    Slot(key, StoreType::String).stringValue.assign(value);
}

const StoreEntry* MemoryStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const StoreEntry* entry = Find(key);
    return entry && entry->type == StoreType::Int ? entry->intValue : defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    const StoreEntry* entry = Find(key);
    return entry && entry->type == StoreType::Float ? entry->floatValue : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoreEntry* entry = Find(key);
    return entry && entry->type == StoreType::String ? entry->stringValue : std::string(defaultValue);
}

bool MemoryStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void MemoryStore::DeleteKey(std::string_view key) {
    Remember(key);
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

void MemoryStore::DeleteAll() {
    // Entries can be moved into the log because the map is cleared right after.
    if (!groupStarts_.empty())
        for (auto& [key, entry] : entries_) undo_.push_back({key, std::move(entry)});
    entries_.clear();
}

// Logs each write, even repeated ones to one key; an empty `entry` records that the key was
// absent, so undoing erases it.
void MemoryStore::Remember(std::string_view key) {
    if (groupStarts_.empty()) return;
    auto it = entries_.find(key);
    if (it == entries_.end())
        undo_.push_back({std::string(key), std::nullopt});
    else
        undo_.push_back({it->first, it->second});
}

// If an outer group has logged two writes when an inner one begins, the starts are 0 and 2, and a
// failing inner group undoes only records from 2 on.
void MemoryStore::BeginGroup() { groupStarts_.push_back(undo_.size()); }

Expected<> MemoryStore::EndGroup(Expected<> done) {
    if (groupStarts_.empty()) return done;  // unmatched: nothing to close
    const std::size_t start = groupStarts_.back();
    groupStarts_.pop_back();
    // On success the records stay in the log, so an enclosing group that fails later can still
    // undo them.
    if (!done) {
        // Newest first, so each key ends with what it held before the group's first write.
        for (std::size_t i = undo_.size(); i-- > start;) {
            Before& before = undo_[i];
            if (before.entry)
                entries_.insert_or_assign(std::move(before.key), std::move(*before.entry));
            else
                entries_.erase(before.key);
        }
        undo_.resize(start);
    }
    if (groupStarts_.empty()) undo_.clear();  // the outer group ended: nothing left to undo
    return done;
}

std::vector<StoreEntry> MemoryStore::Entries() const {
    std::vector<StoreEntry> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) out.push_back(entry);
    return out;
}

void MemoryStore::Put(StoreEntry entry) {
    // Copied out first, so the key argument does not refer into the entry being moved in the same
    // call.
    std::string key = entry.key;
    entries_.insert_or_assign(std::move(key), std::move(entry));
}
