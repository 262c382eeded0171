// The desktop audio backend on SDL2_mixer: every playing source has a mixer channel of its
// own (the channel count grows when all are busy), and a source's level (volume × group
// volume, 0 when muted) is its channel's volume.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/engine/Expected.h"

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output (the SDL_AUDIODRIVER variable picks the driver). A failure,
    // with the reason, when there is no usable audio device, or when another SdlAudioDevice
    // is open (SDL has one mixer per process).
    static Expected<std::unique_ptr<SdlAudioDevice>> Open(std::filesystem::path soundFolder);
    ~SdlAudioDevice() override;

    std::unique_ptr<AudioSource> CreateSource() override;
    const char* BackendName() const override { return "sdl"; }

    struct Core;  // the open mixer, shared with clips and sources so it closes after them

protected:
    Expected<std::shared_ptr<const AudioClip>> ReadClip(const std::string& name, const std::filesystem::path& file,
                                                        ClipLoad load) override;
    void OnGroupVolumeChanged(const std::string& group) override;

private:
    SdlAudioDevice(std::filesystem::path soundFolder, std::shared_ptr<Core> core);

    std::shared_ptr<Core> core_;
};
