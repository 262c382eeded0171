// A picture in memory: RGBA8 pixels, rows top first. What a screen capture gives and
// what PNG encoding takes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Sprite.h"

// A rectangle of whole pixels: x, y of its top-left corner, y pointing down.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes: r, g, b, a

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    // x from the left, y from the top; outside gives a transparent pixel.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 c);
    // The part inside `area` (clamped to the picture; may come out empty).
    RgbaImage Crop(PixelRect area) const;
    bool operator==(const RgbaImage&) const = default;
};
