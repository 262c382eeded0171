/*
 * Fills in a registry entry and looks its audio source up afresh through the Ref at each call; the
 * pointer handed out is borrowed, so use it at once rather than storing it.
 */
#include "services/KAudioSource.h"

#include <utility>

KAudioSource::KAudioSource(std::string clipName_, std::shared_ptr<const AudioClip> clip_, Ref<SoundSource> source_,
                           bool destroy_, int32_t id_, bool isMusic_, Ref<GameObject> obj_)
    : id(id_), clipName(std::move(clipName_)), clip(std::move(clip_)), source(source_), destroy(destroy_),
      isMusic(isMusic_), obj(obj_) {}

AudioSource* KAudioSource::Source() const {
    SoundSource* s = source.Get();
    return s ? &s->Audio() : nullptr;
}
