/*
 * Builds the whole clip in memory, header first and then the samples as little-endian integers,
 * and hands it to the disk in one write. Write works on a sibling ".part" file and touches the
 * real path only in the final rename, so an earlier failure leaves an existing clip as it was.
 */
#include "synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace {
// Shifts fix the byte order whatever the host's: 0x1234 goes out as 34 12.
void PutU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}
}  // namespace

int WavFile::Quantize(float sample) {
    const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
    // Scaling by 32767 keeps both ends symmetric: -1 gives -32767, and 0.5 (16383.5) rounds away
    // from zero to 16384.
    return static_cast<int>(std::lround(clamped * 32767.0));
}

Expected<> WavFile::Write(const std::filesystem::path& path, const Samples& samples, int sampleRate) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBits = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts what follows this field: the 44-byte header less its first 8, plus the data.
    PutU32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // PCM
    PutU16(bytes, kChannels);
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate));
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate) * kBlockAlign);
    PutU16(bytes, kBlockAlign);
    PutU16(bytes, kBits);
    bytes += "data";
    PutU32(bytes, dataBytes);
    // The cast wraps negatives into two's complement, so -1 is stored as FF FF.
    for (float s : samples) PutU16(bytes, static_cast<std::uint16_t>(Quantize(s)));

    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) { return Failure("cannot create " + path.parent_path().string() + ": " + ec.message()); }
    }
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check below also sees late write errors, besides a
        // failed open.
        file.close();
        if (!file) {
            std::filesystem::remove(temporary, ec);
            return Failure("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // Built before the cleanup, which overwrites ec.
        const std::string why = "cannot rename " + temporary.string() + " to " + path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return Failure(why);
    }
    return {};
}
