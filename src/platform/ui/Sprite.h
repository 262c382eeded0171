// A sprite: RGBA8 pixels (straight, not premultiplied alpha) that code draws or a PNG
// asset provides, with a 9-slice border.
// The pixels stay readable (hit-test hooks read them). Every sprite has a unique id and a
// version that goes up whenever its pixels change, so a renderer can cache its texture
// per (id, version).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Expected.h"
#include "platform/engine/Math.h"

// Border widths of a 9-slice sprite, in the sprite's pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

class Sprite {
public:
    // A transparent sprite of this size.
    Sprite(std::string name, int width, int height);
    // Pixels row by row, top row first, 4 bytes (r, g, b, a) each; size must be w*h*4.
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }

    SpriteBorder border;   // 9-slice border in pixels (zero: not sliced)
    bool readable = true;  // false: GetPixel is refused (a texture kept on the GPU only)

    // Texture coordinates: x from the left, y from the BOTTOM row (as hit-test code
    // computes them). Out of range or unreadable gives a transparent pixel.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 c);  // same coordinates; bumps the version
    // GetPixel for code that must tell "transparent" from "cannot be read": a sprite whose
    // pixels are not readable is a failure with the reason; out of range is transparent.
    Expected<Rgba8> ReadPixel(int x, int y) const;

    // Raw storage: rows top first, 4 bytes per pixel (what a texture upload wants).
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    const uint8_t* RowFromTop(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_ * 4; }
    // Replaces every pixel (size w*h*4, rows top first); bumps the version.
    void SetPixels(std::vector<uint8_t> rgba);
    // For code that wrote into MutablePixels() directly.
    void MarkChanged() { ++version_; }
    std::vector<uint8_t>& MutablePixels() { return pixels_; }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
    std::vector<uint8_t> pixels_;
};
