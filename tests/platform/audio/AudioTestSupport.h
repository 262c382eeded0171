// Test WAV files of any shape, and a folder to put them in.
#pragma once

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

struct TestWav {
    std::uint16_t format = 1;  // 1 PCM, 3 float, 2 a compressed one
    int channels = 1;
    int sampleRate = 44100;
    int bits = 16;
    std::uint32_t frames = 44100;
    bool extraChunkFirst = false;                            // an odd-sized LIST chunk before the format
    std::optional<std::uint32_t> claimBytes = std::nullopt;  // a data size other than the real one
};

inline void WriteTestWav(const std::filesystem::path& path, const TestWav& w) {
    auto u16 = [](std::string& s, std::uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::string& s, std::uint32_t v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(w.channels * w.bits / 8);
    const std::uint32_t dataBytes = w.frames * blockAlign;
    std::string body = "WAVE";
    if (w.extraChunkFirst) {
        body += "LIST";
        u32(body, 5);
        body += "INFOx";
        body += '\0';  // pad byte
    }
    body += "fmt ";
    u32(body, 16);
    u16(body, w.format);
    u16(body, static_cast<std::uint32_t>(w.channels));
    u32(body, static_cast<std::uint32_t>(w.sampleRate));
    u32(body, static_cast<std::uint32_t>(w.sampleRate) * blockAlign);
    u16(body, blockAlign);
    u16(body, static_cast<std::uint32_t>(w.bits));
    body += "data";
    u32(body, w.claimBytes.value_or(dataBytes));
    // A quiet square wave: real samples, so a real mixer has something to play.
    for (std::uint32_t f = 0; f < w.frames; ++f) {
        for (int c = 0; c < w.channels; ++c) {
            const bool high = (f / 50) % 2 == 0;
            if (w.bits == 8)
                body += static_cast<char>(high ? 140 : 116);
            else if (w.bits == 16)
                u16(body, high ? 2000 : static_cast<std::uint16_t>(-2000));
            else
                u32(body, high ? 0x3DCCCCCDu : 0xBDCCCCCDu);  // ±0.1f
        }
    }
    std::filesystem::create_directories(path.parent_path());
    std::string file = "RIFF";
    u32(file, static_cast<std::uint32_t>(body.size()));
    std::ofstream(path, std::ios::binary) << file << body;
}

class TempSoundFolder {
public:
    const std::filesystem::path& Path() const { return folder_.Path(); }
    void Add(const std::string& name, const TestWav& wav = {}) { WriteTestWav(Path() / (name + ".wav"), wav); }

private:
    TempFolder folder_{"mb_audio_"};
};
