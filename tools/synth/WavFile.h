// Writes a clip as a RIFF/WAVE file: 16-bit PCM, mono.
#pragma once

#include <filesystem>
#include <string>

#include "synth/Samples.h"

class WavFile {
public:
    // Samples are clamped to [-1, 1] and rounded to 16 bits. The file is written next to its
    // place and renamed into it, so a stopped build never leaves half a clip behind. Folders
    // on the way are created. Returns false with a reason when it cannot be written.
    static bool Write(const std::filesystem::path& path, const Samples& samples, std::string& error);

    // The 16-bit value a sample becomes.
    static int Quantize(float sample);
};
