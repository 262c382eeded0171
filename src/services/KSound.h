// The game's only way to play audio. A clip is played by name on a sound object of its own
// (an audio source and a KSound), which is kept in one registry for later plays of the same
// name, survives scene changes and is muted by the sound or music switch. Everything is
// static; the registry lives for one engine run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "services/KAudioSource.h"

class KSound : public Component {
public:
    // The folder of the assets that holds the clips: the run's audio device loads from there.
    static constexpr const char* RESOURCES_SOUND_PATH = "sound";
    static constexpr const char* TAP_CLIP_NAME = "click";
    static constexpr const char* TAP_BACK_CLIP_NAME = "back";

    using Entry = std::shared_ptr<KAudioSource>;

    // The registry, in order of creation.
    static std::vector<Entry>& clips();

    // Plays the first entry of that name that is idle (with isUnique: in any state) from the
    // beginning, making a new entry when there is none. loop, destroy and the mixer group
    // ("" = none) only take effect on a new entry.
    static Entry Play(const std::string& clipName, bool isLoop = false, bool isUnique = true, bool destroy = true,
                      const std::string& audioMixerGroup = {});
    static void Click();
    static void ClickBack();
    // A new sound object and entry for the clip, not playing.
    static Entry AddSound(const std::string& clipName, bool destroy, const std::string& audioMixerGroup = {});

    static bool IsPlaying(const std::string& clipName);
    // Every entry of that name, or only the first one (playing or not).
    static void Stop(const std::string& clipName, bool isAll);
    static void Pause(const std::string& clipName, bool isAll);
    // A linear fade of the first entry's volume on game time; it runs on its own, whatever
    // else happens to the entry.
    static void VolumeFade(const std::string& clipName, float time, float start, float end);
    // Every entry but the tap clip.
    static void StopAllSounds();
    static void PauseAllSounds();
    // Removes every entry marked destroy and destroys its sound object.
    static void DestroyAllSounds();
    static Entry FindKAudioSource(const std::string& clipName);
    // The clip names played since the last call, in order (the script driver's dumps and
    // tests read what the player would have heard).
    static std::vector<std::string> TakePlayed();

    int32_t ID = 0;  // the id of the entry this object serves

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ApplySwitch(bool isMusic, bool on) const;
};
