// PNG files of RGBA images: screenshots to share, pictures for tests to compare.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/RgbaImage.h"

class Png {
public:
    // Nullopt (with an error line) when the image is empty or cannot be encoded.
    static std::optional<std::vector<uint8_t>> Encode(const RgbaImage& image);
    static std::optional<RgbaImage> Decode(std::span<const uint8_t> bytes);

    // Writes beside the target first and then puts the file in place, so a full disk never
    // leaves half a picture under the name. False, with an error line, on failure.
    static bool Save(const RgbaImage& image, const std::filesystem::path& path);
    // Nullopt, with an error line, when the file is missing or not a picture.
    static std::optional<RgbaImage> Load(const std::filesystem::path& path);
};
