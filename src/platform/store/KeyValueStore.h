// The persistent key-value store: the player's settings, timers and the stored progress
// record live here. Backends: platform/store/sqlite/ (a file in the data folder) and
// platform/store/memory/ (tests, and the fallback when the file cannot be used).
#pragma once

#include "platform/engine/Expected.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The type an entry was last written with. Each key holds exactly one typed value.
enum class StoreType { Int, Float, String };

// One entry as a maintainer tool sees it; only the field matching `type` is meaningful.
struct StoreEntry {
    std::string key;
    StoreType type = StoreType::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// Called from the main thread only; no call ever throws or blocks on a background task.
// Keys and string values are arbitrary UTF-8 byte strings (empty ones included) and are
// kept byte for byte. A failure of the underlying storage is logged by the backend and
// never reaches the caller: the value just written stays readable for the session.
//
// Writes that belong together (a move's record and its statistics) go in one group:
// Group(writes) runs `writes` (a callable giving Expected<> or nothing), and every write
// it makes on this store lands with the others, at once:
//  - Reads inside the group see its writes.
//  - A persistent backend commits the whole group once, before Group returns; from then
//    on the promise of a single write holds for each of its values. A crash before that
//    return leaves none of them in the file, never a part.
//  - `writes` giving a Failure undoes the group: the store reads as it did before it,
//    the file keeps none of it, and Group gives back that Failure.
//  - The storage failing to take the group leaves the file as it was before it; Group
//    says why (a Failure), logged once per outage by the backend, and the values stay
//    readable for the session, written again with the next write, as a single write's.
//  - Groups nest: a failing inner group undoes its own writes alone; otherwise its
//    writes land with the outer group's commit. Flush() called inside a group is done at
//    the group's end; OnIdle() inside a group does nothing.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // Writes replace whatever the key held before, of any type. When the call returns the
    // value is readable, and a persistent backend has committed it: the app being killed
    // or crashing after the return does not lose it. (A power loss may roll the file back
    // to an earlier consistent state, never further back than the last Flush().)
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Typed reads: the stored value when the key exists and was last written with this
    // type, otherwise `defaultValue` (a missing key and a key of another type alike).
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    // True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    // Removes the key if present (no-op otherwise); committed like a write.
    virtual void DeleteKey(std::string_view key) = 0;
    // Removes every key; committed like a write.
    virtual void DeleteAll() = 0;

    // Every entry with its type and value, ordered by key (byte order). For maintainer
    // tools and tests; not meant for per-frame use.
    virtual std::vector<StoreEntry> Entries() const = 0;

    // Called at moments that cost no frame (app pause, quit). The backend does its
    // housekeeping here and makes the writes so far safe from a power loss too (the
    // SQLite backend folds its write-ahead log into the main file). May take a few
    // milliseconds, longer after a long session with no idle moment; skipping it loses
    // nothing a crash could take.
    virtual void Flush() = 0;

    // Called by the app, on every frame of a spell in which the player leaves the screen
    // alone (no input for a second and a half or so). A backend may start its housekeeping
    // here, off the calling thread; the call returns at once, and costs next to nothing
    // when there is nothing to do. Skipping it loses nothing.
    virtual void OnIdle() {}

    template <class Writes> Expected<> Group(Writes&& writes) {
        BeginGroup();
        if constexpr (std::is_void_v<decltype(writes())>) {
            std::forward<Writes>(writes)();
            return EndGroup({});
        } else {
            Expected<> done = std::forward<Writes>(writes)();
            return EndGroup(std::move(done));
        }
    }

    // True while writes reach permanent storage; false for the in-memory backend and for
    // a persistent store that fell back to memory after an error.
    virtual bool IsPersistent() const = 0;

protected:
    // The two ends of Group(); every BeginGroup() is matched by one EndGroup(). `done` is
    // what the group's writes gave: a Failure undoes them. Gives the group's result.
    virtual void BeginGroup() = 0;
    virtual Expected<> EndGroup(Expected<> done) = 0;
};
