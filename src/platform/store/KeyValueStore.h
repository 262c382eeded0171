// The persistent key-value store: the player's settings, timers and the stored progress
// record live here. Backends: platform/store/sqlite/ (a file in the data folder) and
// platform/store/memory/ (tests, and the fallback when the file cannot be used).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

    // True while writes reach permanent storage; false for the in-memory backend and for
    // a persistent store that fell back to memory after an error.
    virtual bool IsPersistent() const = 0;
};
