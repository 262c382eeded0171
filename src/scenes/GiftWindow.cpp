/*
 * Builds the gift and bonus buttons with their RewardController on one canvas, then a modal card
 * for each on a canvas of its own. A button and its window are linked by an action name, while the
 * controller is handed the ready ring and the time label directly. Card makes what both windows
 * share and fills the window's list of gift items; WideButton then adds the take button, with a
 * video badge for the bonus. The items start with placeholder counts.
 */
#include "scenes/GiftWindow.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "screens/GiftItem.h"
#include "screens/GiftScreen.h"
#include "screens/RewardController.h"
#include "services/KLab.h"
#include "uikit/AnimaColorLoop.h"
#include "uikit/CustomShapeButton.h"
#include "uikit/KButton.h"
#include "uikit/KTextValue.h"
#include "uikit/KWindow.h"
#include "scenes/SceneParts.h"

namespace scenes {
namespace {

using parts::kCard;
using parts::kCardRim;
using parts::kDim;
using parts::KitButton;
using parts::kQuiet;
using parts::Picture;
using parts::Placed;
using parts::RoundSlateButton;
using parts::VideoBadge;
using parts::Words;
using parts::WrappedWords;

// A round slate button like the HUD's with the gift icon on a child named "icon" (the
// reward controller dims it).
GameObject* RoundButton(GameObject* parent, const char* name, const char* action, Vector2 at, Color iconColor) {
    // The game object is returned, not the button component, so that ReadyRing can be attached as
    // a child.
    return RoundSlateButton(parent, name, action, at, GiftLayout::kButton, SpriteIcon::Gift, iconColor, "icon")
        ->gameObject();
}

// A warm ring round a round button that pulses for as long as it shows (the controller
// shows it while the gift is ready).
GameObject* ReadyRing(GameObject* button) {
    // The ring is 140 across and 7 thick, so its band runs from radius 63 to 70, just outside the
    // button's own radius of 62.
    const float side = GiftLayout::kButton + 16;
    GameObject* ring = Placed("ReadyRing", button, {0, 0}, {side, side});
    // The ring is drawn at a quarter of the badge colour's opacity, and the loop below is given
    // the full colour, which makes the two ends of the pulse.
    Picture(ring, Sprites::Ring(static_cast<int>(side), 7), KLab::Alpha(BoardPalette::boostBadge, 0.25f));
    auto* pulse = ring->AddComponent<AnimaColorLoop>();
    pulse->color = BoardPalette::boostBadge;
    pulse->timeAnimation = 0.6f;
    // Hidden until the gift is ready; switched off last, when the ring and its pulse are set up.
    ring->SetActive(false);
    return ring;
}

// One boost of a card: its icon on a slate disc and the count on a yellow badge.
GiftItem* Item(GameObject* parent, const char* name, SpriteIcon kind, Vector2 at) {
    // The returned item is on the disc itself, so hiding its object takes the icon and the badge
    // along.
    GameObject* root = Placed(name, parent, at, {220, 220});
    Picture(root, Sprites::Circle(220), BoardPalette::boostFace);
    GameObject* icon = Placed("Icon", root, {0, 0}, {120, 120});
    auto* item = root->AddComponent<GiftItem>();
    item->icon = Picture(icon, Sprites::Icon(kind, 120), Palette::title);
    // An offset of 78 both ways is about 110 from the centre, which is the disc's radius, so the
    // badge sits centred on the disc's edge at the upper right.
    GameObject* badge = Placed("Badge", root, {78, 78}, {90, 90});
    Picture(badge, Sprites::Circle(90), BoardPalette::boostBadge);
    GameObject* count = Placed("Count", badge, {0, 0}, {90, 90});
    // A number reads the same in both languages, so there is no Russian form. The text is kept in
    // the item for the real count to replace the zero.
    item->countText = WrappedWords(count, "0", nullptr, 50, BoardPalette::frame);
    return item;
}

// A dimmed, modal card with a title, a hint, the two boosts and one wide button; returns
// the card for extra controls.
GameObject* Card(KWindow* window, const char* titleEn, const char* titleRu, const char* hintEn, const char* hintRu,
                 std::vector<Ref<GiftItem>>& gifts) {
    // The content is made under the window's own object and set as its mainObj before the blocker
    // is asked for; the rim and the card come after it.
    GameObject* content = RectTransform::Create("Content", window->gameObject());
    RectTransform::Stretch(*content);
    window->mainObj = content;
    window->AddModalBlocker(kDim);
    const Vector2 size{GiftLayout::kCardWidth, GiftLayout::kCardHeight};
    GameObject* rim = Placed("CardRim", content, {0, GiftLayout::kCardY}, {size.x + 12, size.y + 12});
    Picture(rim, Sprites::RoundedRect(44), kCardRim, ImageType::Sliced);
    GameObject* card = Placed("Card", content, {0, GiftLayout::kCardY}, size);
    Picture(card, Sprites::RoundedRect(40), kCard, ImageType::Sliced);
    const float top = size.y / 2;
    WrappedWords(Placed("Title", card, {0, top - 110}, {700, 110}), titleEn, titleRu, 80, Palette::title);
    WrappedWords(Placed("Hint", card, {0, top - 205}, {680, 80}), hintEn, hintRu, 34, kQuiet);
    // A row that centres what it shows: a boost rolled 0 is hidden and the other stands alone.
    GameObject* row = Placed("Boosts", card, {0, 20}, {600, 240});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 80;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // With control and forced expansion off, the row moves the items but leaves them at 220 by
    // 220. Two of them with the spacing take 220 + 80 + 220 = 520 of the row's 600.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    // The items go into the caller's list in a fixed order, plus first and hammer second. The
    // centres at -150 and 150 are 300 apart, the same as one item plus the spacing, so the row's
    // own arrangement of both agrees with them.
    gifts.push_back(Item(row, "Boost1", SpriteIcon::Plus, {-150, 0}));
    gifts.push_back(Item(row, "Boost2", SpriteIcon::Hammer, {150, 0}));
    return card;
}

GameObject* WideButton(GameObject* card, const char* name, const char* action, float y, const char* en, const char* ru,
                       bool video) {
    GameObject* b = Placed(name, card, {0, y}, {600, 150});
    KitButton(b, Picture(b, Sprites::RoundedRect(40), BoardPalette::block, ImageType::Sliced), action);
    if (video) VideoBadge(b, -220);
    // With the badge at -220 the words move 50 to the right and their box spans -160 to 260, clear
    // of it; without a badge they stay centred.
    WrappedWords(Placed("Words", b, {video ? 50.0f : 0.0f, 0}, {420, 120}), en, ru, 56, Palette::title);
    return b;
}

// Both cards get the same sorting order, above the gift buttons' canvas, so an open card covers
// the buttons that lead to it.
GameObject* WindowRoot(const char* name) {
    GameObject* root = RectTransform::Create(name, nullptr);
    root->AddComponent<Canvas>()->sortingOrder = GiftLayout::kCanvasOrder;
    return root;
}

}  // namespace

void BuildGiftAndBonus() {
    GameObject* hud = RectTransform::Create("GiftButtons", nullptr);
    hud->AddComponent<Canvas>()->sortingOrder = GiftLayout::kButtonsOrder;
    auto* controller = hud->AddComponent<RewardController>();
    GameObject* giftOpen = RoundButton(hud, "GiftOpen", GiftScreen::kOpenAction,
                                       {-GiftLayout::kButtonX, GiftLayout::kButtonY}, Palette::title);
    // The ring becomes a child of the gift button, so it follows the button and is hidden with it.
    controller->giftReadyGlow = ReadyRing(giftOpen);
    GameObject* time = Placed("GiftTime", hud, {-GiftLayout::kButtonX, GiftLayout::kTimeY}, {220, 50});
    Words(time, "Take", "Взять", 36, kQuiet);
    auto* label = time->AddComponent<KTextValue>();
    // The label is known by this name as well as by the pointer given to the controller below; the
    // constant in the header keeps the name in one place.
    label->nameText = kGiftTimeLabel;
    label->isOtherType = true;
    controller->giftText = label;
    RoundButton(hud, "BonusOpen", RewardAdsScreen::kOpenAction, {GiftLayout::kButtonX, GiftLayout::kButtonY},
                BoardPalette::boostBadge);

    GameObject* giftRoot = WindowRoot("GiftScreen");
    auto* gift = giftRoot->AddComponent<GiftScreen>();
    gift->nameWindow = "gift";
    GameObject* giftCard =
        Card(gift, "A gift!", "Подарок!", "Free boosts for you", "Бесплатные бонусы для вас", gift->gifts);
    // The card's lower edge is at -430, so this button is centred at -300.
    WideButton(giftCard, "Take", GiftScreen::kTakeAction, -GiftLayout::kCardHeight / 2 + 130, "Take", "Взять", false);

    GameObject* bonusRoot = WindowRoot("RewardAdsScreen");
    auto* bonus = bonusRoot->AddComponent<RewardAdsScreen>();
    bonus->nameWindow = "rewardAds";
    GameObject* bonusCard = Card(bonus, "Bonus!", "Бонус!", "Watch a video to get these boosts",
                                 "Посмотрите видео и получите бонусы", bonus->gifts);
    // The bonus card needs room for a second button, so this one is 70 higher than on the gift
    // card. It spans -305 to -155, and the close button below spans -415 to -325, which leaves 20
    // between them.
    WideButton(bonusCard, "Take", RewardAdsScreen::kTakeAction, -GiftLayout::kCardHeight / 2 + 200, "Take", "Взять",
               true);
    GameObject* close = Placed("Close", bonusCard, {0, -GiftLayout::kCardHeight / 2 + 60}, {520, 90});
    KitButton(close, Picture(close, nullptr, Color(0, 0, 0, 0)), RewardAdsScreen::kCloseAction);
    WrappedWords(Placed("Words", close, {0, 0}, {520, 90}), "No, thanks", "Нет, спасибо", 44, kQuiet);
}

}  // namespace scenes
