// An independent reader of the PCM WAV files the tool writes, so the tests check the
// files against the format itself rather than against the writer's own code.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Reads a whole WAV file into memory, walks its chunks and returns the samples both as stored
// integers and as averaged floats. The format chunk has to come before the data chunk, because it
// gives the frame size by which the data is split. On failure the caller gets no value and the
// reason in why.
struct WavData {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int> frames;  // first channel, as stored
    std::vector<float> mono;  // all channels averaged, full scale = 1
};

inline std::optional<WavData> ReadWav(const std::filesystem::path& path, std::string& why) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        why = "cannot open";
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Builds little-endian numbers byte by byte, whatever the byte order of the machine. These
    // helpers do not check bounds, so callers compare with bytes.size() first.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    auto tag = [&](std::size_t at, const char* t) { return std::memcmp(&bytes[at], t, 4) == 0; };
    if (bytes.size() < 12 || !tag(0, "RIFF") || !tag(8, "WAVE")) {
        why = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The stored size leaves out the first 8 bytes, the tag and the size itself.
    if (u32(4) + 8 != bytes.size()) {
        why = "RIFF size " + std::to_string(u32(4)) + " does not match the file";
        return std::nullopt;
    }
    WavData wav;
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        const std::size_t body = at + 8;
        // Checked before the body is read, so no later access runs past the buffer.
        if (body + size > bytes.size()) {
            why = "chunk runs past the end";
            return std::nullopt;
        }
        if (tag(at, "fmt ") && size >= 16) {
            wav.format = static_cast<int>(u16(body));
            wav.channels = static_cast<int>(u16(body + 2));
            wav.sampleRate = static_cast<int>(u32(body + 4));
            wav.bitsPerSample = static_cast<int>(u16(body + 14));
            const std::uint32_t blockAlign = u16(body + 12);
            // For 16-bit stereo at 44100 Hz a frame is 2 * 16 / 8 = 4 bytes, and the byte rate has
            // to be 176400.
            if (blockAlign != static_cast<std::uint32_t>(wav.channels * wav.bitsPerSample / 8) ||
                u32(body + 8) != wav.sampleRate * blockAlign) {
                why = "inconsistent fmt chunk";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (tag(at, "data")) {
            if (!haveFormat || wav.format != 1 || wav.bitsPerSample != 16 || wav.channels < 1) {
                why = "not 16-bit PCM";
                return std::nullopt;
            }
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(wav.channels);
            if (size % frameBytes != 0) {
                why = "data is not whole frames";
                return std::nullopt;
            }
            for (std::size_t f = 0; f < size / frameBytes; ++f) {
                double sum = 0;
                for (int c = 0; c < wav.channels; ++c) {
                    // The cast restores the sign: 65535 becomes -1.
                    const auto v = static_cast<std::int16_t>(u16(body + f * frameBytes + 2 * c));
                    if (c == 0) wav.frames.push_back(v);
                    // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just under 1.
                    sum += v / 32768.0;
                }
                wav.mono.push_back(static_cast<float>(sum / wav.channels));
            }
            haveData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a body of 5
        // bytes at 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    if (!haveData) {
        why = "no data chunk";
        return std::nullopt;
    }
    return wav;
}
