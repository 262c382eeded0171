/*
 * Stores the window's placement as a small JSON object under one key and reads it back, checking
 * each field before use. Load treats the entry as untrusted text: whatever fails a check ends in
 * one warning and no placement, never an exception from the parser.
 */
#include "app/WindowMemory.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

namespace windowmemory {

std::optional<WindowPlacement> Load(const KeyValueStore& store) {
    if (!store.HasKey(kKey)) return std::nullopt;
    const std::string text = store.GetString(kKey);
    // With exceptions off, bad JSON gives a discarded value, which fails is_object below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Whole numbers a desktop can have: far beyond any display, never near int's limits.
    const auto whole = [&j](const char* name) {
        // Checked as long long before the narrowing to int: 3000000000 is refused, not wrapped.
        // `contains` goes first because indexing a const object by a missing key is undefined.
        return j.contains(name) && j[name].is_number_integer() && j[name].get<long long>() >= -1'000'000 &&
            j[name].get<long long>() <= 1'000'000;
    };
    if (j.is_object() && whole("x") && whole("y") && whole("width") && whole("height") && j.contains("fullscreen") &&
        j["fullscreen"].is_boolean()) {
        WindowPlacement p;
        p.windowed = {j["x"].get<int>(), j["y"].get<int>(), j["width"].get<int>(), j["height"].get<int>()};
        p.fullscreen = j["fullscreen"].get<bool>();
        // Negative positions are valid, as on a display left of the primary one; an empty size is
        // not, and falls through to the warning.
        if (p.windowed.width > 0 && p.windowed.height > 0) return p;
    }
    Log::Warning(std::string("Window: the remembered place (\"") + kKey +
                 "\" in the store) cannot be read; the window opens at its default place");
    return std::nullopt;
}

void Save(KeyValueStore& store, const WindowPlacement& p) {
    const nlohmann::ordered_json j = {{"x", p.windowed.x},
                                      {"y", p.windowed.y},
                                      {"width", p.windowed.width},
                                      {"height", p.windowed.height},
                                      {"fullscreen", p.fullscreen}};
    store.SetString(kKey, j.dump());
}

}  // namespace windowmemory
