/*
 * The parts every audio backend shares: working out levels and caching clips. A source's setters
 * store the new value, then call OnLevelChanged so that the backend can read EffectiveVolume.
 * Group volumes live in one AudioGroups that the device changes and sources read.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/Log.h"

float AudioGroups::Volume(const std::string& group) const {
    const auto it = volumes_.find(group);
    return it == volumes_.end() ? 1.0f : it->second;
}

void AudioGroups::SetVolume(const std::string& group, float volume) {
    if (group.empty()) return;
    volumes_[group] = std::clamp(volume, 0.0f, 1.0f);
}

AudioSource::AudioSource(std::shared_ptr<const AudioGroups> groups) : groups_(std::move(groups)) {}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Called first, while clip_ still holds the old clip, so the backend can stop it before it is
    // let go.
    OnClipChanging();
    clip_ = std::move(clip);
}

void AudioSource::SetMute(bool mute) {
    if (mute_ == mute) return;
    mute_ = mute;
    OnLevelChanged();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    OnLevelChanged();
}

void AudioSource::SetGroup(std::string group) {
    group_ = std::move(group);
    OnLevelChanged();
}

float AudioSource::EffectiveVolume() const {
    if (mute_) return 0.0f;
    // Volume 0.5 in a group at 0.5 gives 0.25.
    return volume_ * groups_->Volume(group_);
}

AudioDevice::AudioDevice(std::filesystem::path soundFolder) : folder_(std::move(soundFolder)) {}

std::shared_ptr<const AudioClip> AudioDevice::LoadClip(const std::string& name, ClipLoad load) {
    if (const auto it = clips_.find(std::pair(name, load)); it != clips_.end()) return it->second;
    const std::filesystem::path file = folder_ / (name + ".wav");
    std::string why;
    std::shared_ptr<const AudioClip> clip;
    // With an error code, a failing file check counts as a missing file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "the file is missing";
    } else if (auto read = ReadClip(name, file, load)) {
        clip = std::move(read).Value();
    } else {
        why = read.Why();
    }
    if (!clip) {
        Log::Error("Audio: no clip \"" + name + "\" (" + file.string() + ": " + why +
                   "); sources given it stay silent");
    }
    // A null clip is stored too, so a missing file is looked for and logged just once per name and
    // load.
    clips_.emplace(std::pair(name, load), clip);
    return clip;
}

void AudioDevice::SetGroupVolume(const std::string& group, float volume) {
    groups_->SetVolume(group, volume);
    OnGroupVolumeChanged(group);
}
