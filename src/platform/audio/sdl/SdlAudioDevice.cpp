/*
 * Plays clips through SDL_mixer: memory clips on channels, streamed clips on the single music
 * stream. Open starts SDL audio and the mixer and puts them in the care of a Core, which the
 * device, its clips and its sources share; the last of them to go closes the mixer. Core notes
 * which source id last took each channel and the stream, and a source checks that note before it
 * acts on either. Group volume changes reach the sources through Core's list of live ones.
 */
#include "platform/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/audio/WavInfo.h"
#include "platform/engine/Log.h"

namespace {
// SDL_mixer is one mixer per process; this mirrors that so a second device refuses to
// open rather than sharing channels behind the first one's back.
bool mixerInUse = false;

class SdlSource;
}  // namespace

struct SdlAudioDevice::Core {
    // Playback is halted before the mixer closes, and the mixer closes before SDL's audio goes.
    // The flag is cleared last, which lets a later Open succeed.
    ~Core() {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerInUse = false;
    }

    // A channel that is neither playing nor paused, now owned by source id.
    int ClaimChannel(std::uint64_t id) {
        // Mix_Playing is nonzero for a paused channel too, so a sound on hold keeps its place.
        // Overwriting the owner is how the previous source loses its claim.
        for (std::size_t c = 0; c < owners.size(); ++c) {
            if (Mix_Playing(static_cast<int>(c)) == 0) {
                owners[c] = id;
                return static_cast<int>(c);
            }
        }
        // All busy: with 16 channels the mixer is asked for 32, the new slots start without an
        // owner, and channel 16 is returned. If the count did not grow, the result is -1 and Play
        // reports the error.
        const int first = static_cast<int>(owners.size());
        owners.resize(static_cast<std::size_t>(Mix_AllocateChannels(first * 2)), 0);
        if (static_cast<int>(owners.size()) <= first) return -1;
        owners[static_cast<std::size_t>(first)] = id;
        return first;
    }

    std::vector<std::uint64_t> owners;                        // channel -> id of the source that last played on it
    // Plain pointers, not owned: a source adds itself when constructed and removes itself when
    // destroyed.
    std::unordered_map<std::uint64_t, AudioSource*> sources;  // live sources, for group changes
    // Starts at 1 because 0 stands for "nobody" in owners and streamOwner.
    std::uint64_t nextId = 1;
    std::uint64_t streamOwner = 0;  // id of the source that last started the music stream
    // Shared by all sources of this mixer, so a sound that fails again and again logs one line.
    bool playErrorLogged = false;
};

namespace {
// Held in memory as a chunk (played on a mixer channel), or streamed from its file as the
// mixer's one music stream.
class SdlClip : public AudioClip {
public:
    // Each constructor fills one pointer and passes the matching ClipLoad to the base; sources
    // pick Chunk() or Music() by that load kind, so the two must agree.
    SdlClip(std::string name, double length, Mix_Chunk* chunk, std::shared_ptr<SdlAudioDevice::Core> core)
        : AudioClip(std::move(name), length, ClipLoad::Memory), chunk_(chunk), core_(std::move(core)) {}
    SdlClip(std::string name, double length, Mix_Music* music, std::shared_ptr<SdlAudioDevice::Core> core)
        : AudioClip(std::move(name), length, ClipLoad::Stream), music_(music), core_(std::move(core)) {}
    ~SdlClip() override {  // no source plays it any more
        if (chunk_) Mix_FreeChunk(chunk_);
        if (music_) Mix_FreeMusic(music_);
    }

    Mix_Chunk* Chunk() const { return chunk_; }
    Mix_Music* Music() const { return music_; }

private:
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    // Released only after the destructor's body has run, so the mixer is still open while the
    // chunk or music is freed.
    std::shared_ptr<SdlAudioDevice::Core> core_;
};

// Keeps no playing or paused flag of its own: the answers come from the mixer, once the ownership
// check shows that the channel or stream still belongs to this source.
class SdlSource : public AudioSource {
public:
    SdlSource(std::shared_ptr<const AudioGroups> groups, std::shared_ptr<SdlAudioDevice::Core> core)
        : AudioSource(std::move(groups)), core_(std::move(core)), id_(core_->nextId++) {
        core_->sources.emplace(id_, this);
    }
    // Stop comes first, while the id still matches what Core noted; after the erase no group
    // change can reach the dead object.
    ~SdlSource() override {
        Stop();
        core_->sources.erase(id_);
    }

    void Play() override {
        if (!Clip()) return;
        if (Clip()->Load() == ClipLoad::Stream) {
            PlayStream();
            return;
        }
        // A restart reuses the source's own channel, even one that has finished, as long as no
        // other source has claimed it.
        if (OwnsChannel()) {
            Mix_HaltChannel(channel_);
        } else {
            channel_ = core_->ClaimChannel(id_);
        }
        if (channel_ >= 0) {
            // A mixer channel keeps the volume of its last user, so the level is set before the
            // first sample plays.
            Mix_Volume(channel_, Level());
            const auto& clip = static_cast<const SdlClip&>(*Clip());
            if (Mix_PlayChannel(channel_, clip.Chunk(), Loop() ? -1 : 0) >= 0) return;
        }
        if (!core_->playErrorLogged) {
            core_->playErrorLogged = true;
            Log::Error(std::string("Audio: cannot play \"") + Clip()->Name() + "\" (" + Mix_GetError() + ")");
        }
        // The claimed slot may still carry this id, but -1 makes OwnsChannel false, and the idle
        // channel is free for the next claim.
        channel_ = -1;
    }
    void Stop() override {
        if (OwnsChannel()) Mix_HaltChannel(channel_);
        channel_ = -1;
        if (OwnsStream()) {
            Mix_HaltMusic();
            core_->streamOwner = 0;
        }
    }
    void Pause() override {
        if (!IsPlaying()) return;
        if (OwnsStream()) {
            Mix_PauseMusic();
        } else {
            // channel_ is valid here: IsPlaying was true without the stream, which leaves only an
            // owned channel.
            Mix_Pause(channel_);
        }
    }
    void UnPause() override {
        if (!IsPaused()) return;
        if (OwnsStream()) {
            Mix_ResumeMusic();
        } else {
            Mix_Resume(channel_);
        }
    }
    bool IsPlaying() const override {
        if (OwnsStream()) return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
        // Mix_Playing alone would count a paused channel as playing, hence the second query.
        return OwnsChannel() && Mix_Playing(channel_) != 0 && Mix_Paused(channel_) == 0;
    }
    bool IsPaused() const override {
        if (OwnsStream()) return Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0;
        return OwnsChannel() && Mix_Playing(channel_) != 0 && Mix_Paused(channel_) != 0;
    }

protected:
    void OnLevelChanged() override {
        if (OwnsChannel()) Mix_Volume(channel_, Level());
        if (OwnsStream()) Mix_VolumeMusic(Level());
    }

private:
    // The mixer has one music stream: starting it takes it from whichever source had it.
    void PlayStream() {
        // The source may still be sounding a memory clip on a channel; it is silenced before the
        // stream starts.
        if (OwnsChannel()) Mix_HaltChannel(channel_);
        channel_ = -1;
        const auto& clip = static_cast<const SdlClip&>(*Clip());
        // From here the former owner's OwnsStream is false, so its Stop or Pause no longer touches
        // the music.
        core_->streamOwner = id_;
        Mix_VolumeMusic(Level());
        // For music 1 means one pass, while Mix_PlayChannel counts extra repeats and takes 0 for
        // the same; -1 loops forever in both.
        if (Mix_PlayMusic(clip.Music(), Loop() ? -1 : 1) == 0) return;
        core_->streamOwner = 0;
        if (!core_->playErrorLogged) {
            core_->playErrorLogged = true;
            Log::Error(std::string("Audio: cannot play \"") + Clip()->Name() + "\" (" + Mix_GetError() + ")");
        }
    }
    bool OwnsStream() const { return core_->streamOwner == id_ && Clip() && Clip()->Load() == ClipLoad::Stream; }
    // Our channel, unless it finished and another source has taken it since.
    bool OwnsChannel() const {
        // Say source 3 finished on channel 0 and source 5 claimed it: owners[0] is 5, so a late
        // Stop on source 3 does not cut off source 5.
        return channel_ >= 0 && static_cast<std::size_t>(channel_) < core_->owners.size() &&
            core_->owners[static_cast<std::size_t>(channel_)] == id_;
    }
    // Scales to the mixer's 0 to 128: 0.5 gives 64, and 0.999 rounds to 128 where truncation would
    // give 127.
    int Level() const { return static_cast<int>(std::lround(EffectiveVolume() * MIX_MAX_VOLUME)); }

    std::shared_ptr<SdlAudioDevice::Core> core_;
    std::uint64_t id_;
    int channel_ = -1;
};
}  // namespace

Expected<std::unique_ptr<SdlAudioDevice>> SdlAudioDevice::Open(std::filesystem::path soundFolder) {
    if (mixerInUse) return Failure("the mixer is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failure(SDL_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before SDL's audio is shut down, which could replace it.
        // mixerInUse is still false, so Open can be tried again.
        Failure failure(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failure;
    }
    mixerInUse = true;
    auto core = std::make_shared<Core>();
    // Sized by what the mixer granted, which keeps owners in step with the real channels.
    core->owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(16)), 0);
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(soundFolder), std::move(core)));
}

SdlAudioDevice::SdlAudioDevice(std::filesystem::path soundFolder, std::shared_ptr<Core> core)
    : AudioDevice(std::move(soundFolder)), core_(std::move(core)) {}

// Drops only the device's share of Core: while a clip or source lives on, the mixer stays open and
// another Open is refused.
SdlAudioDevice::~SdlAudioDevice() = default;

std::unique_ptr<AudioSource> SdlAudioDevice::CreateSource() { return std::make_unique<SdlSource>(Groups(), core_); }

Expected<std::shared_ptr<const AudioClip>> SdlAudioDevice::ReadClip(const std::string& name,
                                                                    const std::filesystem::path& file, ClipLoad load) {
    // The header is read first for the length, so a file that WavInfo refuses never reaches the
    // mixer.
    const auto info = WavInfo::Read(file);
    if (!info) return Failure(info.Why());
    if (load == ClipLoad::Stream) {
        Mix_Music* music = Mix_LoadMUS(file.string().c_str());
        if (music == nullptr) return Failure(Mix_GetError());
        return std::shared_ptr<const AudioClip>(std::make_shared<SdlClip>(name, info->Seconds(), music, core_));
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) return Failure(Mix_GetError());
    return std::shared_ptr<const AudioClip>(std::make_shared<SdlClip>(name, info->Seconds(), chunk, core_));
}

void SdlAudioDevice::OnGroupVolumeChanged(const std::string& group) {
    for (const auto& [id, source] : core_->sources) {
        if (source->Group() == group) NotifyLevel(*source);
    }
}
