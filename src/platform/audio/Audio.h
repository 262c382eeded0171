// The audio seam: clips loaded by name from the sound folder, sources that play them, and
// named mixer groups. A backend (SDL2_mixer, the silent one, a phone's) implements
// AudioDevice, AudioSource and AudioClip; game code sees only these classes.
//
// Everything here is used from the main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Expected.h"

// How a clip is held. Memory: decoded whole when loaded (the short effects: they start at
// once and any number may overlap). Stream: read from its file while it plays (minutes of
// music in a few kilobytes). A backend may play one stream at a time: a source that plays
// a stream stops the stream another source was playing (that source is then not playing).
enum class ClipLoad { Memory, Stream };

// A loaded sound. Immutable; shared by every source that plays it.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The name it was loaded by ("click", "5/3").
    const std::string& Name() const { return name_; }
    // Playing time in seconds, from the file's header.
    double Length() const { return length_; }
    ClipLoad Load() const { return load_; }

protected:
    AudioClip(std::string name, double length, ClipLoad load = ClipLoad::Memory)
        : name_(std::move(name)), length_(length), load_(load) {}

private:
    std::string name_;
    double length_;
    ClipLoad load_;
};

// Named volumes: a source's level is its own volume × its group's volume (× 0 when
// muted). The group "" is "no group" and always has volume 1, as has a group never set.
class AudioGroups {
public:
    float Volume(const std::string& group) const;
    // Clamped to [0, 1]; setting "" is ignored.
    void SetVolume(const std::string& group, float volume);

private:
    std::map<std::string, float, std::less<>> volumes_;
};

// One voice: plays one clip at a time. A source that is destroyed stops.
//
// Promises, on every backend:
// - Play starts the clip from the beginning, also when it is playing or paused. Without a
//   clip it does nothing and the source stays not playing.
// - IsPlaying is true from Play until Stop, until a non-looping clip has played through, or
//   while paused (a paused source is not playing; UnPause carries on where it left off).
// - Pause and UnPause do nothing unless the source is playing or paused respectively.
// - The loop flag is read by Play: set it before playing.
// - Volume, mute and the group's volume apply at once, also to a clip already playing; a
//   muted source keeps playing silently (IsPlaying stays true, time runs on).
class AudioSource {
public:
    virtual ~AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Stops what was playing. nullptr: no clip.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Seconds; 0 without a clip.
    double ClipLength() const { return clip_ ? clip_->Length() : 0.0; }

    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;

    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }

    void SetMute(bool mute);
    bool Mute() const { return mute_; }
    // Clamped to [0, 1]; 1 at start.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // The mixer group this source plays through ("" = none).
    void SetGroup(std::string group);
    const std::string& Group() const { return group_; }

    // What the listener hears of this source, 0 … 1: volume × group volume, 0 when muted.
    float EffectiveVolume() const;

protected:
    explicit AudioSource(std::shared_ptr<const AudioGroups> groups);
    // The clip is about to change: stop playing the old one.
    virtual void OnClipChanging() { Stop(); }
    // Volume, mute or group changed: pass EffectiveVolume() on to what plays.
    virtual void OnLevelChanged() {}

private:
    friend class AudioDevice;

    std::shared_ptr<const AudioGroups> groups_;
    std::shared_ptr<const AudioClip> clip_;
    std::string group_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
};

// The device: loads clips from its sound folder and makes sources.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The clip <sound folder>/<name>.wav ("5/3" -> 5/3.wav), loaded on the first call and
    // the same clip on later ones (per name and load). A missing or unreadable file gives
    // nullptr and one log line for that name, however often it is asked for.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& name, ClipLoad load = ClipLoad::Memory);

    // A new source with no clip, not looping, volume 1, unmuted, in no group. Sources and
    // clips keep what they need of the device alive, so they may outlive this object.
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;

    // Changes the level of every source in the group at once, playing ones included.
    void SetGroupVolume(const std::string& group, float volume);
    float GroupVolume(const std::string& group) const { return groups_->Volume(group); }

    const std::filesystem::path& SoundFolder() const { return folder_; }
    // "sdl", "silent": for logs and tests.
    virtual const char* BackendName() const = 0;

protected:
    explicit AudioDevice(std::filesystem::path soundFolder);

    // Loads one file, held as `load` says; a failure says why (e.g. "not a RIFF/WAVE file").
    virtual Expected<std::shared_ptr<const AudioClip>> ReadClip(const std::string& name,
                                                                const std::filesystem::path& file, ClipLoad load) = 0;
    // Tells a live source of this device that its level changed.
    static void NotifyLevel(AudioSource& source) { source.OnLevelChanged(); }
    // A group's volume changed: the backend tells the live sources of that group.
    virtual void OnGroupVolumeChanged(const std::string& group) = 0;

    const std::shared_ptr<AudioGroups>& Groups() const { return groups_; }

private:
    std::filesystem::path folder_;
    std::shared_ptr<AudioGroups> groups_ = std::make_shared<AudioGroups>();
    // nullptr: missing
    std::map<std::pair<std::string, ClipLoad>, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};
