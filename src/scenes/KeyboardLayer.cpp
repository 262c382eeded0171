/*
 * Puts together the keyboard's part of the Game scene: a component on its own root object, two
 * ring shapes and the list of places it can stop at. The rings start hidden; the component is
 * handed them, with the stops and a test that tells round controls from square ones. The board
 * area and the previews are looked up by name at build time, so the canvas must already hold them;
 * one that is missing is left out and the rest is still built.
 */
#include "scenes/KeyboardLayer.h"

#include <string>

#include "board/KeyboardPlay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "scenes/BoardArea.h"
#include "scenes/BoardPalette.h"
#include "scenes/BoardSprites.h"
#include "screens/UI.h"

namespace scenes {
namespace {
using L = KeyboardLayout;

// Looks through direct children only and returns the first match. A null parent gives null, so
// lookups can be nested without a check in between.
GameObject* ChildNamed(GameObject* parent, const std::string& name) {
    for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i)
        if (parent->Child(i)->name == name) return parent->Child(i);
    return nullptr;
}

// A ring of any size: the dark line, the bright line inside it, neither taking touches.
GameObject* Ring(const std::string& name, GameObject* parent, Vector2 size) {
    GameObject* ring = RectTransform::Create(name, parent);
    RectTransform::Place(*ring, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    // (12 - 6) / 2 = 3: the bright line sits 3 units in from the dark line's outer edge, which
    // leaves dark on both sides of it.
    const float inset = (L::kShadeThickness - L::kLineThickness) / 2.0f;
    const auto line = [&](const char* part, int radius, int thickness, Color color, float in) {
        GameObject* o = RectTransform::Create(part, ring);
        RectTransform::Stretch(*o, {in, in, in, in});
        auto* img = o->AddComponent<Image>();
        img->sprite = BoardSprites::Frame(radius, thickness);
        // Slicing keeps the corners and the line's thickness the same while the ring is resized to
        // its target.
        img->type = ImageType::Sliced;
        img->color = color;
        img->raycastTarget = false;
    };
    line("Shade", L::kLineRadius, L::kShadeThickness, BoardPalette::keyRingShade, 0);
    // Made after the shade, so it draws over it. The radius shrinks with the inset, 22 - 3 = 19,
    // to keep the two corners concentric.
    line("Line", L::kLineRadius - static_cast<int>(inset), L::kLineThickness, BoardPalette::keyRing, inset);
    ring->SetActive(false);
    return ring;
}
// The round ring: the same two lines on circles, drawn at any size.
GameObject* RoundRing(const std::string& name, GameObject* parent) {
    GameObject* ring = RectTransform::Create(name, parent);
    // A starting size; both lines stretch with the ring, so resizing the ring object is enough.
    RectTransform::Place(*ring, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    const int d = L::kRoundSprite, inset = (L::kShadeThickness - L::kLineThickness) / 2;
    const auto line = [&](const char* part, int diameter, int thickness, Color color, float in) {
        GameObject* o = RectTransform::Create(part, ring);
        RectTransform::Stretch(*o, {in, in, in, in});
        auto* img = o->AddComponent<Image>();
        img->sprite = Sprites::Ring(diameter, thickness);
        img->color = color;
        img->raycastTarget = false;
    };
    line("Shade", d, L::kShadeThickness, BoardPalette::keyRingShade, 0);
    // 200 - 2 * 3 = 194, so at a ring size of 200 both pictures are drawn one to one.
    line("Line", d - 2 * inset, L::kLineThickness, BoardPalette::keyRing, static_cast<float>(inset));
    ring->SetActive(false);
    return ring;
}
}  // namespace

void BuildKeyboardPlay(GameObject* canvas) {
    auto* keys = GameObject::Create("Keyboard", nullptr)->AddComponent<KeyboardPlay>();
    keys->undoAction = UI::kUndoAction;

    GameObject* boardArea = ChildNamed(canvas, "BoardArea");
    if (boardArea) {
        // Last in the board area: over the cells, the blocks, the markers and the effects.
        const float side = BoardLayout::kCell + 2 * L::kCursorGrow;
        // The grow counts twice, so the ring is 28 units larger than a cell, 14 on each side.
        keys->cursorRing = Ring("KeyCursor", boardArea, {side, side});
    } else {
        Log::Warning("The keyboard layer finds no board area: no cell cursor");
    }
    // A slot with no preview object adds no stop.
    for (int slot = 0; slot < 2; ++slot)
        if (GameObject* preview = ChildNamed(ChildNamed(canvas, "Previews"), "Preview" + std::to_string(slot)))
            keys->extraStops.push_back({preview, "preview_" + std::to_string(slot)});

    GameObject* focus = RectTransform::Create("KeyboardFocus", nullptr);
    focus->AddComponent<Canvas>()->sortingOrder = L::kFocusOrder;
    keys->focusRing = Ring("FocusRing", focus, {100, 100});
    keys->focusRingRound = RoundRing("FocusRingRound", focus);
    // A round control (a button on a circle, as the HUD's and the boosts') gets the round ring.
    keys->isRound = [](const GameObject& target) {
        const auto* img = target.GetComponent<Image>();
        // True only when the sprite's name begins with "circle/"; no image or no sprite means the
        // square ring. The choice rests on that name, so renaming such sprites changes the ring.
        return img && img->sprite && img->sprite->Name().rfind("circle/", 0) == 0;
    };
}

}  // namespace scenes
