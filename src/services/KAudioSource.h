// One entry of the sound registry: a sound object, the clip it plays and how the sound
// manager may treat it. SoundSource is the audio source on that object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

// The audio source of a sound object: it owns one voice of the run's audio device, so the
// voice falls silent when the object goes.
class SoundSource : public Component {
public:
    explicit SoundSource(std::unique_ptr<AudioSource> source) : audio_(std::move(source)) {}

    AudioSource& Audio() const { return *audio_; }

protected:
    void OnDestroy() override { audio_->Stop(); }

private:
    std::unique_ptr<AudioSource> audio_;
};

class KAudioSource {
public:
    KAudioSource(std::string clipName, std::shared_ptr<const AudioClip> clip, Ref<SoundSource> source, bool destroy,
                 int32_t id, bool isMusic, Ref<GameObject> obj);

    // The audio source while the sound object lives, else null.
    AudioSource* Source() const;

    int32_t id;
    std::string clipName;                   // as the caller asked for it; every lookup compares this
    std::shared_ptr<const AudioClip> clip;  // null when the resources hold no such clip
    Ref<SoundSource> source;
    bool destroy;  // DestroyAllSounds may remove it
    bool isMusic;  // follows the music switch instead of the sound switch
    Ref<GameObject> obj;
};
