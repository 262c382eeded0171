/*
 * Keeps play state without producing sound. Nothing runs in the background: a source notes the
 * clock time at Play and works out from the current reading whether its clip would still be
 * sounding. Clips hold only a name, a length and a load kind, the length coming from the WAV
 * header.
 */
#include "platform/audio/silent/SilentAudioDevice.h"

#include <cassert>

#include "platform/audio/WavInfo.h"

namespace {
class SilentClip : public AudioClip {
public:
    SilentClip(std::string name, double length, ClipLoad load) : AudioClip(std::move(name), length, load) {}
};

class SilentSource : public AudioSource {
public:
    SilentSource(std::shared_ptr<const AudioGroups> groups, SilentAudioDevice::Clock clock)
        : AudioSource(std::move(groups)), clock_(std::move(clock)) {}

    void Play() override {
        if (!Clip()) return;
        state_ = State::Playing;
        startedAt_ = clock_();
        looping_ = Loop();
    }
    void Stop() override { state_ = State::Stopped; }
    void Pause() override {
        // A clip that has run out cannot be paused, although state_ still says Playing.
        if (!IsPlaying()) return;
        pausedAfter_ = clock_() - startedAt_;
        state_ = State::Paused;
    }
    void UnPause() override {
        if (state_ != State::Paused) return;
        // Moves the start forward by the time spent paused: started at 10, paused at 12, resumed
        // at 20 gives a start of 18, so at 21 the clip is 3 seconds in.
        startedAt_ = clock_() - pausedAfter_;
        state_ = State::Playing;
    }
    bool IsPlaying() const override {
        // Running out is never stored, only computed here. The comparison is strict, so a
        // non-looping clip of length 0 is never playing.
        return state_ == State::Playing && (looping_ || clock_() - startedAt_ < ClipLength());
    }
    bool IsPaused() const override { return state_ == State::Paused; }

private:
    enum class State { Stopped, Playing, Paused };

    SilentAudioDevice::Clock clock_;
    State state_ = State::Stopped;
    double startedAt_ = 0;    // clock time at which the clip's start would have played
    double pausedAfter_ = 0;  // seconds into the clip when paused
    bool looping_ = false;    // the loop flag as Play found it
};
}  // namespace

SilentAudioDevice::SilentAudioDevice(std::filesystem::path soundFolder, Clock clock)
    : AudioDevice(std::move(soundFolder)), clock_(std::move(clock)) {
    // Calling an empty std::function throws, which would otherwise show up only at the first Play.
    assert(clock_);
}

std::unique_ptr<AudioSource> SilentAudioDevice::CreateSource() {
    return std::make_unique<SilentSource>(Groups(), clock_);
}

Expected<std::shared_ptr<const AudioClip>> SilentAudioDevice::ReadClip(const std::string& name,
                                                                       const std::filesystem::path& file,
                                                                       ClipLoad load) {
    // Still opens the file, so a missing or damaged one fails here with the same reason as on the
    // SDL backend.
    const auto info = WavInfo::Read(file);
    if (!info) return Failure(info.Why());
    return std::shared_ptr<const AudioClip>(std::make_shared<SilentClip>(name, info->Seconds(), load));
}
