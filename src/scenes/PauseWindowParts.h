// The pieces the settings, exit and pause windows are laid out from: placed rectangles,
// pictures, labels in both languages and round icon buttons, in the result window's look.
// The placed rectangles, pictures and card colours are the scene parts' (SceneParts.h).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "screens/LocalizeText.h"
#include "uikit/KButton.h"

namespace scenes::pausewindows {

using parts::kCard;
using parts::kCardRim;
using parts::kDim;
constexpr Color kInset = BoardPalette::emptyCell;
constexpr Color kText = Palette::title;
constexpr Color kSoftText = Color::Rgb(0xC9D3E0);
constexpr Color kAccent = BoardPalette::block;
constexpr Color kWarm = BoardPalette::boostBadge;
constexpr Color kOnWarm = BoardPalette::boostBadgeText;

using parts::Picture;
using parts::Placed;

// A label with its English text, and its Russian one for a Russian run.
inline Text* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, int fontSize, Color color,
                   const std::string& en, const std::string& ru, TextAnchor alignment = TextAnchor::MiddleCenter) {
    return parts::Words(Placed(name, parent, at, size), en, ru.c_str(), fontSize, color, alignment, true);
}

// A card on a faint rim, as the result window's; returns the card.
inline GameObject* Card(GameObject* content, Vector2 at, Vector2 size) {
    GameObject* rim = Placed("CardRim", content, at, {size.x + 12, size.y + 12});
    Picture(rim, Sprites::RoundedRect(44), kCardRim, ImageType::Sliced);
    GameObject* card = Placed("Card", content, at, size);
    Picture(card, Sprites::RoundedRect(40), kCard, ImageType::Sliced);
    return card;
}

// A round badge half over the card's top edge, with an icon.
inline GameObject* Badge(GameObject* card, float cardHeight, float diameter, std::shared_ptr<Sprite> icon) {
    GameObject* badge = Placed("Badge", card, {0, cardHeight / 2 - 10}, {diameter, diameter});
    Picture(badge, Sprites::Circle(static_cast<int>(diameter)), kWarm);
    const float side = diameter * 0.6f;
    GameObject* glyph = Placed("Icon", badge, {0, 0}, {side, side});
    Picture(glyph, std::move(icon), kOnWarm);
    return badge;
}

// A kit button on a face (rounded, or round when `round`) that publishes `action`.
inline Button* KitButton(GameObject* obj, const char* action, std::shared_ptr<Sprite> face, Color color,
                         bool sliced = false) {
    auto* image = obj->AddComponent<Image>();
    image->sprite = std::move(face);
    image->color = color;
    if (sliced) image->type = ImageType::Sliced;
    auto* button = obj->AddComponent<Button>();
    button->targetGraphic = image;
    auto* kit = obj->AddComponent<KButton>();
    kit->actionName = action;
    kit->soundName = "-";  // the windows play the tap clip themselves
    kit->btn = button;
    return button;
}

// A round icon button of that diameter.
inline Button* RoundButton(GameObject* parent, const std::string& name, const char* action, Vector2 at, float diameter,
                           SpriteIcon icon, Color face, Color glyph) {
    GameObject* o = Placed(name, parent, at, {diameter, diameter});
    Button* b = KitButton(o, action, Sprites::Circle(static_cast<int>(diameter)), face);
    const float side = diameter * 0.56f;
    Picture(Placed("Icon", o, {0, 0}, {side, side}), Sprites::Icon(icon, static_cast<int>(side)), glyph);
    return b;
}

}  // namespace scenes::pausewindows
