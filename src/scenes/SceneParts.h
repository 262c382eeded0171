// The pieces every window and panel of the scenes is laid out from, and the card colours
// they share with the result window: a rectangle placed by its centre, a picture that takes
// no touches.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "scenes/BoardPalette.h"

namespace scenes::parts {

constexpr Color kDim = Color::Rgb(0x0B121B, 0.78f);  // the veil over the game behind a card
constexpr Color kCard = BoardPalette::frame;
constexpr Color kCardRim = Color::Rgb(0x4A6280, 0.55f);
constexpr Color kQuiet = Color::Rgb(0x8FA3BA);  // hints and secondary words

// A UI object of that size whose centre sits `at` from its parent's centre.
inline GameObject* Placed(const std::string& name, GameObject* parent, Vector2 at, Vector2 size) {
    GameObject* o = RectTransform::Create(name, parent);
    RectTransform::Place(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    return o;
}

// An image on obj that draws and lets the pointer through to what lies below.
inline Image* Picture(GameObject* obj, std::shared_ptr<Sprite> sprite, Color color,
                      ImageType type = ImageType::Simple) {
    auto* img = obj->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = false;
    img->type = type;
    return img;
}

}  // namespace scenes::parts
