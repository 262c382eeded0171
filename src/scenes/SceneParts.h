// The pieces every window and panel of the scenes is laid out from, and the card colours
// they share with the result window: a rectangle placed by its centre, a picture and words
// that take no touches, the scene's plain background, the kit's buttons, an overlay's layer.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "screens/LocalizeText.h"
#include "uikit/CustomShapeButton.h"
#include "uikit/KButton.h"
#include "uikit/KOverlayPanel.h"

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

// The game's plain background over the whole of the canvas, on a child "Background" that
// lets the pointer through; its image.
inline Image* Backdrop(GameObject* canvas) {
    GameObject* background = RectTransform::Create("Background", canvas);
    RectTransform::Stretch(*background);
    return Picture(background, nullptr, Palette::background);
}

// Bold words on obj that let the pointer through, in English and, when ru is given, in
// Russian for a Russian run. Words keep to one line; WrappedWords, centred, break into lines.
inline Text* Words(GameObject* obj, const std::string& en, const char* ru, int size, Color color,
                   TextAnchor align = TextAnchor::MiddleCenter, bool wrap = false) {
    auto* t = obj->AddComponent<Text>();
    t->text = en;
    t->fontSize = size;
    t->bold = true;
    t->wrap = wrap;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    if (ru) obj->AddComponent<LocalizeText>()->text_ru = ru;
    return t;
}

inline Text* WrappedWords(GameObject* obj, const std::string& en, const char* ru, int size, Color color) {
    return Words(obj, en, ru, size, color, TextAnchor::MiddleCenter, true);
}

// Makes obj tap as a kit button with that action, face its graphic (and touch target).
inline KButton* KitButton(GameObject* obj, Image* face, const char* action) {
    face->raycastTarget = true;
    auto* button = obj->AddComponent<Button>();
    button->targetGraphic = face;
    auto* kit = obj->AddComponent<KButton>();
    kit->actionName = action;
    kit->btn = button;
    return kit;
}

// The slate disc of the HUD's round buttons, `side` across, on root with a faint ring round
// it on a child; the disc's image (no touch target yet).
inline Image* SlateDisc(GameObject* root, float side) {
    GameObject* halo = Placed("Halo", root, {0, 0}, {side + 12, side + 12});
    Picture(halo, Sprites::Ring(static_cast<int>(side + 12), 4), BoardPalette::boostRing);
    return Picture(root, Sprites::Circle(static_cast<int>(side)), BoardPalette::boostFace);
}

// A round slate button like the HUD's: the slate disc tapping as a kit button (the corners
// outside the disc take no touch) and an icon on a child named iconName.
inline KButton* RoundSlateButton(GameObject* parent, const char* name, const char* action, Vector2 at, float side,
                                 SpriteIcon icon, Color iconColor, const char* iconName = "Icon") {
    GameObject* root = Placed(name, parent, at, {side, side});
    KButton* kit = KitButton(root, SlateDisc(root, side), action);
    root->AddComponent<CustomShapeButton>();
    const float iconSide = side * 0.55f;
    GameObject* glyph = Placed(iconName, root, {0, 0}, {iconSide, iconSide});
    Picture(glyph, Sprites::Icon(icon, static_cast<int>(iconSide)), iconColor);
    return kit;
}

// The small play sign of a video button: a light disc `x` from the button's centre with the
// play icon; the badge and its icon.
struct VideoBadgeParts {
    GameObject* badge;
    GameObject* icon;
};
inline VideoBadgeParts VideoBadge(GameObject* button, float x) {
    GameObject* badge = Placed("VideoBadge", button, {x, 0}, {96, 96});
    Picture(badge, Sprites::Circle(96), Palette::title);
    GameObject* icon = Placed("Icon", badge, {5, 0}, {52, 52});
    Picture(icon, Sprites::Icon(SpriteIcon::Play, 52), BoardPalette::block);
    return {badge, icon};
}

// The layer an overlay panel shows and hides, stretched over its root: the content with the
// alpha group; on it a veil in kDim on a child named veilName when one is given; over that
// the full-screen fade image in fadeColor, a button for the taps beside the panel. The
// overlay's content, alpha group and fade image are set to them.
struct OverlayLayerParts {
    GameObject* content;
    Button* fade;
};
inline OverlayLayerParts OverlayLayer(KOverlayPanel* overlay, GameObject* root, Color fadeColor,
                                      const char* veilName = nullptr) {
    GameObject* content = RectTransform::Create("Content", root);
    RectTransform::Stretch(*content);
    auto* group = content->AddComponent<CanvasGroup>();
    if (veilName) {
        GameObject* veil = RectTransform::Create(veilName, content);
        RectTransform::Stretch(*veil);
        Picture(veil, nullptr, kDim);
    }
    GameObject* fade = RectTransform::Create("Fade", content);
    RectTransform::Stretch(*fade);
    auto* fadeImage = fade->AddComponent<Image>();
    fadeImage->color = fadeColor;
    auto* button = fade->AddComponent<Button>();
    button->targetGraphic = fadeImage;
    overlay->mainObj = content;
    overlay->canvasGroup = group;
    overlay->fadeImage = fadeImage;
    return {content, button};
}

}  // namespace scenes::parts
