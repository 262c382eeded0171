/*
 * Keeps one shared loop playing at the right level. The component stores nothing itself: each
 * method looks the source up again through the sound manager, so a new scene's component takes
 * over the loop an earlier one started.
 */
#include "screens/BackgroundMusic.h"

#include <algorithm>

#include "ads/MarletController.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Time.h"
#include "services/Clips.h"
#include "services/KSound.h"
#include "uikit/KWindows.h"

namespace {
AudioSource* MusicSource() {
    const KSound::Entry entry = KSound::FindKAudioSource(clips::kMusic);
    return entry ? entry->Source() : nullptr;
}
}  // namespace

bool BackgroundMusic::ShouldDuck() {
    const Ads::MarletController* ads = Ads::MarletController::Instance();
    return KWindows::Shown(kDuckingWindow) || (ads && ads->AdOnScreen());
}

void BackgroundMusic::Start() {
    AudioSource* s = MusicSource();
    // A paused loop counts as started too; playing it again here would begin a second one.
    if (s && (s->IsPlaying() || s->IsPaused())) return;  // an earlier scene started it
    KSound::Play(clips::kMusic, {.loop = true, .destroy = false, .music = true});
    // A new loop starts directly at its level, with no fade.
    if (AudioSource* started = MusicSource()) started->SetVolume(ShouldDuck() ? kDuckedVolume : kVolume);
}

void BackgroundMusic::Update() {
    AudioSource* s = MusicSource();
    if (!s) return;
    const float target = ShouldDuck() ? kDuckedVolume : kVolume;
    const float volume = s->Volume();
    if (volume == target) return;
    // The full way of 0.7 takes 0.6 seconds, about 0.019 a frame at 60 frames a second. The clamp
    // below lands exactly on the target, which lets the equality test above end the fade.
    const float step = (kVolume - kDuckedVolume) * Time::unscaledDeltaTime() / kFadeSeconds;
    s->SetVolume(volume < target ? std::min(target, volume + step) : std::max(target, volume - step));
}

void BackgroundMusic::OnApplicationPause(bool paused) {
    AudioSource* s = MusicSource();
    if (!s) return;
    if (paused) {
        s->Pause();
    } else {
        s->UnPause();
    }
}
