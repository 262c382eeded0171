/*
 * Finds a WAV file's format and the size of its samples by hopping from chunk header to chunk
 * header, without reading the samples. Read fills a WavInfo and returns it at the first data
 * chunk, which must come after the format chunk; Seconds then works out the playing time from
 * those fields.
 */
#include "platform/audio/WavInfo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace {
// Little-endian, whatever the machine: bytes 44 AC 00 00 give 0xAC44 = 44100. Each byte is widened
// before its shift, so a high top byte never lands in a signed int's sign bit.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

// The integer division drops a partial last frame: 176402 bytes at 4 per frame are 44100 frames,
// 1.0 s at 44100 Hz.
double WavInfo::Seconds() const {
    if (sampleRate <= 0 || blockAlign <= 0) return 0.0;
    return static_cast<double>(dataBytes / static_cast<std::uint64_t>(blockAlign)) / sampleRate;
}

Expected<WavInfo> WavInfo::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) { return Failure("cannot open the file"); }
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);

    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return Failure("not a RIFF/WAVE file");
    }
    constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
    WavInfo info;
    bool haveFormat = false;
    std::uint64_t at = riff.size();
    while (at + 8 <= fileSize) {
        std::array<unsigned char, 8> header{};
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) break;
        const std::uint64_t size = U32(header.data() + 4);
        // At most fileSize, since the loop condition left room for the header; the subtraction
        // that limits dataBytes therefore cannot wrap.
        const std::uint64_t body = at + header.size();
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) {
                return Failure("the format chunk is cut short");
            }
            const std::uint16_t format = U16(fmt.data());
            if (format != kPcm && format != kFloat && format != kExtensible) {
                return Failure("compressed audio (format " + std::to_string(format) + ") is not supported");
            }
            info.channels = U16(fmt.data() + 2);
            // A rate above the int range turns negative here and is refused by the check below.
            info.sampleRate = static_cast<int>(U32(fmt.data() + 4));
            info.blockAlign = U16(fmt.data() + 12);
            info.bitsPerSample = U16(fmt.data() + 14);
            if (info.channels == 0 || info.sampleRate <= 0 || info.blockAlign == 0) {
                return Failure("the format chunk is damaged");
            }
            haveFormat = true;
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            if (!haveFormat) { return Failure("the samples come before their format"); }
            // A file cut short (or written as a stream, with an unknown size) plays what it has.
            info.dataBytes = std::min(size, fileSize - body);
            return info;
        }
        // A 5-byte chunk at 12 has its body at 20 and the next header at 26, not 25. The jump
        // starts from the chunk's own size, so extra format bytes after the first 16 are passed
        // over too.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return Failure(haveFormat ? "no sample data" : "no format chunk");
}
