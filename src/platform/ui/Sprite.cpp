/*
 * Keeps pixels as RGBA bytes with the top row first, while pixel coordinates count y from the
 * bottom, so reads and writes of single pixels flip the row. Ids come from a process-wide counter,
 * and the setters raise the version when they store pixels. Pixel reads obey the readable flag,
 * but the setters do not look at it.
 */
#include "platform/ui/Sprite.h"

#include <atomic>
#include <cassert>

namespace {
// Ids only need to be unique within the process; a counter shared by all engine runs
// keeps a renderer's texture cache from mixing up sprites of two runs.
std::atomic<uint64_t> nextSpriteId{1};
}  // namespace

// Negative sides count as 0 here, since converting them to size_t would ask for an enormous
// buffer.
Sprite::Sprite(std::string name, int width, int height)
    : Sprite(std::move(name), width, height,
             std::vector<uint8_t>(static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4, 0)) {}

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), id_(nextSpriteId++), pixels_(std::move(rgba)) {
    assert(width >= 0 && height >= 0);
    assert(pixels_.size() == static_cast<size_t>(width) * height * 4);
}

Rgba8 Sprite::GetPixel(int x, int y) const {
    if (!readable || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // In a sprite 4 high, y = 0 reads stored row 3.
    const uint8_t* p = RowFromTop(height_ - 1 - y) + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Expected<Rgba8> Sprite::ReadPixel(int x, int y) const {
    if (!readable) return Failure("the pixels of the sprite \"" + name_ + "\" are not kept readable");
    return GetPixel(x, y);
}

void Sprite::SetPixel(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++version_;
}

void Sprite::SetPixels(std::vector<uint8_t> rgba) {
    assert(rgba.size() == static_cast<size_t>(width_) * height_ * 4);
    pixels_ = std::move(rgba);
    ++version_;
}
