// What the header of a WAV file says: format, and from it the playing time. Every backend
// takes a clip's length from here, so it is the same whichever one plays it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/engine/Expected.h"

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;           // bytes per frame
    std::uint64_t dataBytes = 0;  // as far as the file really holds them

    double Seconds() const;

    // Reads the RIFF header and the chunk list (without loading the samples). Integer PCM,
    // float and extensible formats are accepted. A failure, with the reason, for anything
    // that is not a readable WAV file.
    static Expected<WavInfo> Read(const std::filesystem::path& file);
};
