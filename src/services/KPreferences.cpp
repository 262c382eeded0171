#include "services/KPreferences.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"

namespace {

// The five values of one engine run. Made on first use: each value is read from the store
// and then watched for the rest of the run; since a new subscriber gets the current value
// at once, every value is written back right after it is loaded (a first start creates
// all five keys, and a switch stored as 5 or -1 is rewritten as 1 or 0).
struct PreferenceValues {
    rx::Property<bool> soundEnabled{true};
    rx::Property<bool> musicEnabled{true};
    rx::Property<bool> vibrationEnabled{true};
    rx::Property<float> mainValue{0.0f};
    rx::Property<std::int32_t> choose{0};
    // Declared after the values, so the links end before the values they watch.
    std::vector<rx::Subscription> writers;

    PreferenceValues() {
        KeyValueStore& store = Host::Store();
        BindSwitch(store, soundEnabled, KPreferences::kSoundEnabledKey);
        BindSwitch(store, musicEnabled, KPreferences::kMusicEnabledKey);
        BindSwitch(store, vibrationEnabled, KPreferences::kVibrationEnabledKey);

        mainValue.SetValue(store.GetFloat(KPreferences::kMainValueKey, 0.0f));
        writers.push_back(
            mainValue.Subscribe([](const float& v) { Host::Store().SetFloat(KPreferences::kMainValueKey, v); }));

        choose.SetValue(store.GetInt(KPreferences::kChooseKey, 0));
        writers.push_back(
            choose.Subscribe([](const std::int32_t& v) { Host::Store().SetInt(KPreferences::kChooseKey, v); }));
    }

    // A switch is stored as an integer: any positive value reads as on, zero or a negative
    // one as off; a missing key reads as on.
    void BindSwitch(KeyValueStore& store, rx::Property<bool>& value, const char* key) {
        value.SetValue(store.GetInt(key, 1) > 0);
        writers.push_back(value.Subscribe([key](const bool& on) { Host::Store().SetInt(key, on ? 1 : 0); }));
    }
};

PreferenceValues& Values() { return Engine::Current().State<PreferenceValues>(); }

}  // namespace

rx::Property<bool>& KPreferences::soundEnabled() { return Values().soundEnabled; }
rx::Property<bool>& KPreferences::musicEnabled() { return Values().musicEnabled; }
rx::Property<bool>& KPreferences::vibrationEnabled() { return Values().vibrationEnabled; }
rx::Property<float>& KPreferences::mainValue() { return Values().mainValue; }
rx::Property<std::int32_t>& KPreferences::choose() { return Values().choose; }
