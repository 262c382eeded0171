// Helpers for the renderer tests: draw lists built by hand and pixel checks.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/RgbaImage.h"
#include "platform/ui/DrawList.h"
#include "support/TempFolder.h"

namespace rendertest {

// Leaves the sprite unset, and puts the pivot at the centre so that a rotation turns the image in
// place: a rectangle {50, 90, 100, 20} gets (100, 100).
inline ImageDraw Solid(ScreenRect rect, Color color) {
    ImageDraw d;
    d.rect = rect;
    d.pivot = {rect.x + rect.width / 2, rect.y + rect.height / 2};
    d.color = color;
    return d;
}

// Each call makes a separate sprite, so a test about shared uploads must pass the same pointer to
// several pictures.
inline std::shared_ptr<Sprite> Plain(int w, int h, Rgba8 c) {
    auto s = std::make_shared<Sprite>("plain", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s->SetPixel(x, y, c);
    return s;
}

inline ImageDraw Picture(ScreenRect rect, std::shared_ptr<Sprite> sprite, Color color = Color::White()) {
    ImageDraw d = Solid(rect, color);
    // The version has to be read before the move below, which leaves the parameter null.
    d.spriteVersion = sprite->Version();
    d.sprite = std::move(sprite);
    return d;
}

inline DrawList Frame(int w, int h, Color clear = Color::Black()) {
    DrawList list;
    list.screenSize = {static_cast<float>(w), static_cast<float>(h)};
    list.clearColor = clear;
    return list;
}

// Colours compare within a step or two: blending rounds.
inline ::testing::AssertionResult Near(Rgba8 got, Rgba8 want, int slack = 3) {
    // Each channel is judged by itself, alpha included: with a slack of 3, 127 passes for 128 and
    // 124 does not.
    auto close = [slack](int a, int b) { return std::abs(a - b) <= slack; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) && close(got.a, want.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

// The named colours are opaque, so comparing with them also requires the captured pixel's alpha to
// be about 255.
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

}  // namespace rendertest
