// The game's only way to play audio. A clip is played by name on a sound object of its own
// (an audio source and a KSound), which is kept in one registry for later plays of the same
// name, survives scene changes and is muted by the sound or music switch. Everything is
// static; the registry lives for one engine run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "services/Clips.h"
#include "services/KAudioSource.h"

// How KSound::Play plays a clip; named fields, e.g. {.loop = true, .destroy = false}.
struct KSoundPlayOptions {
    bool loop = false;            // plays on from the start when it ends
    bool unique = true;           // one entry for the name, restarted in any state; otherwise a
                                  // new entry whenever every entry of the name is busy
    bool destroy = true;          // DestroyAllSounds removes the entry
    std::string mixerGroup = {};  // the output group; "" = none
    bool music = false;           // a music entry: streamed from its file, muted by the music
                                  // switch instead of the sound switch
};

class KSound : public Component {
public:
    // The folder of the assets that holds the clips: the run's audio device loads from there.
    static constexpr const char* RESOURCES_SOUND_PATH = "sound";
    static constexpr const char* TAP_CLIP_NAME = clips::kTap;
    static constexpr const char* TAP_BACK_CLIP_NAME = clips::kTapBack;

    using Entry = std::shared_ptr<KAudioSource>;

    // The registry, in order of creation.
    static std::vector<Entry>& clips();

    using PlayOptions = KSoundPlayOptions;
    // Plays the first entry of that name that is idle (with `unique`: in any state) from the
    // beginning, making a new entry when there is none. loop, destroy and the mixer group
    // only take effect on a new entry. KSound::Play("x", {.loop = true, .destroy = false}).
    static Entry Play(const std::string& clipName, const PlayOptions& options = {});
    static void Click();
    static void ClickBack();
    // A new sound object and entry for the clip, not playing. A music entry streams its clip
    // and follows the music switch.
    static Entry AddSound(const std::string& clipName, bool destroy, const std::string& audioMixerGroup = {},
                          bool music = false);

    static bool IsPlaying(const std::string& clipName);
    // Every entry of that name, or only the first one (playing or not).
    enum class Entries { First, All };
    static void Stop(const std::string& clipName, Entries which);
    static void Pause(const std::string& clipName, Entries which);
    // A linear fade of the first entry's volume on game time; it runs on its own, whatever
    // else happens to the entry.
    static void VolumeFade(const std::string& clipName, float time, float start, float end);
    // Every entry but the tap clip (and the music's).
    static void StopAllSounds();
    static void PauseAllSounds();
    // Removes every entry marked destroy and destroys its sound object.
    static void DestroyAllSounds();
    static Entry FindKAudioSource(const std::string& clipName);
    // The journal of plays, for the script driver's dumps: while it is on, every clip name
    // played is kept, in order, until taken (at most kPlayedKept, the oldest dropped first).
    // Off by default, so a normal run keeps nothing; turning it off drops what it held.
    static constexpr std::size_t kPlayedKept = 4096;
    static void RecordPlayed(bool on);
    static bool RecordingPlayed();
    // The clip names played since the last call while the journal was on, in order.
    static std::vector<std::string> TakePlayed();

    int32_t ID = 0;  // the id of the entry this object serves

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ApplySwitch(bool isMusic, bool on) const;
};
