/*
 * Reads, writes and cuts out pixels of a tightly packed picture, where pixel (x, y) starts at byte
 * (y * width + x) * 4.
 */
#include "platform/render/RgbaImage.h"

#include <algorithm>
#include <cstring>

Rgba8 RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

RgbaImage RgbaImage::Crop(PixelRect area) const {
    // Both edges are clamped, not the size: x = -3 with width 5 keeps columns 0 and 1. A negative
    // width counts as 0, so x1 cannot fall below x0.
    const int x0 = std::clamp(area.x, 0, width), y0 = std::clamp(area.y, 0, height);
    const int x1 = std::clamp(area.x + std::max(area.width, 0), 0, width);
    const int y1 = std::clamp(area.y + std::max(area.height, 0), 0, height);
    RgbaImage out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y - y0) * out.width * 4,
                    pixels.data() + (static_cast<size_t>(y) * width + x0) * 4, static_cast<size_t>(out.width) * 4);
    return out;
}
