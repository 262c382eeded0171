// Picks the audio backend for a run.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/audio/Audio.h"

enum class AudioBackend { Sdl, Silent };

class AudioFactory {
public:
    // Sdl: the real output; when there is no audio device, the silent backend instead, with
    // one log line saying so. Silent: the silent backend. The clock (seconds, the engine's
    // unscaled time) drives the silent backend's play state.
    static std::unique_ptr<AudioDevice> Create(AudioBackend backend, std::filesystem::path soundFolder,
                                               std::function<double()> clock);

    // "sdl" or "silent" (as on the command line); nullopt for anything else.
    static std::optional<AudioBackend> ParseBackend(std::string_view name);
};
