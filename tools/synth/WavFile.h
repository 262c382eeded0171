// Writes a clip as a RIFF/WAVE file: 16-bit PCM, mono, at the given rate.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/Expected.h"
#include "synth/Samples.h"

class WavFile {
public:
    // Samples are clamped to [-1, 1] and rounded to 16 bits. The file is written next to its
    // place and renamed into it, so a stopped build never leaves half a clip behind. Folders
    // on the way are created. A failure says why it could not be written.
    static Expected<> Write(const std::filesystem::path& path, const Samples& samples, int sampleRate = kSampleRate);

    // The 16-bit value a sample becomes.
    static int Quantize(float sample);
};
