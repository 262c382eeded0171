/*
 * Turns a backend choice into a working AudioDevice and a name into that choice; when SDL audio
 * cannot be opened, the result is a silent device, not an error.
 */
#include "platform/audio/AudioFactory.h"

#include <string>

#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/audio/silent/SilentAudioDevice.h"
#include "platform/engine/Log.h"

std::unique_ptr<AudioDevice> AudioFactory::Create(AudioBackend backend, std::filesystem::path soundFolder,
                                                  std::function<double()> clock) {
    if (backend == AudioBackend::Sdl) {
        std::string why;
        if (auto device = SdlAudioDevice::Open(soundFolder, why)) return device;
        Log::Warning("Audio: no audio device (" + why + "); the game plays without sound");
    }
    // Reached for Silent and also after a failed SDL attempt, so both choices end in a device.
    return std::make_unique<SilentAudioDevice>(std::move(soundFolder), std::move(clock));
}

// The match is exact and case-sensitive: "SDL" gives nullopt.
std::optional<AudioBackend> AudioFactory::ParseBackend(std::string_view name) {
    if (name == "sdl") return AudioBackend::Sdl;
    if (name == "silent") return AudioBackend::Silent;
    return std::nullopt;
}
