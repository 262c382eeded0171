// What the UI tree wants drawn in one frame: a flat list of items in drawing order
// (first item at the bottom). The UI layer builds it; a renderer draws it and may compare
// it with the previous frame's list to skip a frame that did not change.
//
// Coordinates are screen pixels: origin at the top-left corner, y pointing down.
// Colours are final: the image/text colour with every alpha group's alpha multiplied in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Sprite.h"

class Engine;

struct ScreenRect {
    float x = 0, y = 0;  // top-left corner
    float width = 0, height = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per method:
//   Horizontal: 0 left, 1 right.   Vertical: 0 bottom, 1 top.
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the filled sector starts).
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct ImageDraw {
    ScreenRect rect;                       // the unrotated rectangle
    Vector2 pivot;                         // rotation centre, screen pixels (absolute)
    float rotation = 0;                    // degrees, clockwise on screen, about `pivot`
    Color color;                           // final colour, alpha groups multiplied in
    std::shared_ptr<const Sprite> sprite;  // null: a solid rectangle in `color`
    uint64_t spriteVersion = 0;            // the sprite's version when the list was built
    ImageType type = ImageType::Simple;
    // Sliced: the sprite's border scaled to screen pixels (already shrunk to fit when the
    // rectangle is smaller than the two borders together).
    SpriteBorder sliceBorder;
    // Filled:
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;            // 0..1
    std::optional<ScreenRect> clip;  // draw only inside this rectangle

    bool operator==(const ImageDraw&) const = default;
};

struct TextDraw {
    ScreenRect rect;  // the unrotated rectangle the text is laid out in
    Vector2 pivot;
    float rotation = 0;    // degrees, clockwise on screen, about `pivot`
    std::string text;      // UTF-8; may contain <b>…</b> when richText
    bool richText = true;  // false: markup is shown as typed
    bool bold = false;     // the whole text in the bold face
    float fontSize = 14;   // pixels
    bool bestFit = false;  // largest size in [minSize, maxSize] at which it fits
    float minSize = 10;    // pixels
    float maxSize = 40;    // pixels
    Color color;           // final colour
    HorizontalAlign hAlign = HorizontalAlign::Left;
    VerticalAlign vAlign = VerticalAlign::Top;
    float lineSpacing = 1;  // multiple of the font's line height
    bool wrap = true;       // break lines at spaces to fit the width
    std::optional<ScreenRect> clip;

    bool operator==(const TextDraw&) const = default;
};

using DrawItem = std::variant<ImageDraw, TextDraw>;

struct DrawList {
    Vector2 screenSize;            // pixels
    float canvasScale = 1;         // screen pixels per canvas unit
    Color clearColor{0, 0, 0, 1};  // what is under every canvas
    std::vector<DrawItem> items;   // drawing order

    bool operator==(const DrawList& o) const {
        return screenSize == o.screenSize && canvasScale == o.canvasScale && clearColor == o.clearColor &&
            items == o.items;
    }

    // For the builders (BuildDrawList, Graphic::AppendDraw): a build starts at the first
    // item and takes the items of the last build in their places, so a text's buffer is
    // kept and a frame that draws what the last one drew allocates nothing. Add() hands out
    // the next item (its fields hold the last build's values: set every one); EndBuild()
    // drops what the last build had beyond it.
    void BeginBuild() { built_ = 0; }
    template <class T> T& Add() {
        if (built_ < items.size()) {
            DrawItem& slot = items[built_++];
            if (!std::holds_alternative<T>(slot)) slot.template emplace<T>();
            return std::get<T>(slot);
        }
        ++built_;
        return std::get<T>(items.emplace_back(std::in_place_type<T>));
    }
    void EndBuild() { items.resize(built_); }

private:
    std::size_t built_ = 0;
};

// Runs the layout pass, then lists what the active canvases of the loaded scenes show:
// canvases by sorting layer, order, then hierarchy order; inside a canvas, objects in
// hierarchy order. Inactive objects, disabled graphics, fully transparent items and
// items with no area are left out.
void BuildDrawList(Engine& engine, DrawList& out);
DrawList BuildDrawList(Engine& engine);
