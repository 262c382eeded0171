// Porting template of the audio seam: a new platform's backend starts as a copy of this one.
// The audio backend that plays nothing but keeps every source's state as if it did: a
// non-looping source stops being "playing" once its clip's length has passed on the clock
// it was given. For tests and headless runs.
#pragma once

#include <functional>

#include "platform/audio/Audio.h"

class SilentAudioDevice : public AudioDevice {
public:
    // Seconds, never going back; the engine's unscaled time in a game, a stepped fake in tests.
    using Clock = std::function<double()>;

    SilentAudioDevice(std::filesystem::path soundFolder, Clock clock);

    std::unique_ptr<AudioSource> CreateSource() override;
    const char* BackendName() const override { return "silent"; }

protected:
    Expected<std::shared_ptr<const AudioClip>> ReadClip(const std::string& name, const std::filesystem::path& file,
                                                        ClipLoad load) override;
    // Levels are worked out when asked for: nothing to pass on.
    void OnGroupVolumeChanged(const std::string&) override {}

private:
    Clock clock_;
};
