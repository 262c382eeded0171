// The player's settings: the sound, music and vibration switches and two general-purpose
// values, each an observable value kept in the key-value store under its own top-level
// key. The values are loaded once per engine run, on the first use of any of them, and
// every change is written to the store in the same call that made it. There is nothing
// else to call: read, set and subscribe to the values themselves.
//
//   KPreferences::vibrationEnabled().SetValue(false);  // "VibrationEnabled" = 0, at once
#pragma once

#include <cstdint>

#include "platform/rx/Property.h"

class KPreferences {
public:
    KPreferences() = delete;

    static rx::Property<bool>& soundEnabled();      // "SoundEnabled", default true
    static rx::Property<bool>& musicEnabled();      // "MusicEnabled", default true
    static rx::Property<bool>& vibrationEnabled();  // "VibrationEnabled", default true
    static rx::Property<float>& mainValue();        // "MainValue", default 0
    static rx::Property<std::int32_t>& choose();    // "Choose", default 0

    // The store keys, for the tools and tests that look at the stored form.
    static constexpr const char* kSoundEnabledKey = "SoundEnabled";
    static constexpr const char* kMusicEnabledKey = "MusicEnabled";
    static constexpr const char* kVibrationEnabledKey = "VibrationEnabled";
    static constexpr const char* kMainValueKey = "MainValue";
    static constexpr const char* kChooseKey = "Choose";
};
