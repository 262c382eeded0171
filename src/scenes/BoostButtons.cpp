/*
 * Builds the two round boost buttons and registers them with a BoostController. BoostButton makes
 * the objects of one button and returns the three parts the controller has to reach: the button,
 * its icon and its count text. BuildBoostButtons adds the controller to the board object and fills
 * its list, while the visible objects go under the canvas. No count or icon colour is set here.
 */
#include "scenes/BoostButtons.h"

#include <string>

#include "board/Actions.h"
#include "board/BoostController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "uikit/KButton.h"

namespace scenes {
namespace {

BoostController::BoostBtnSet BoostButton(GameObject* parent, int num, SpriteIcon iconKind, float x) {
    // The action name comes from the boost's number, and the KButton below carries it, so num
    // decides what a press triggers as well as the object's name.
    const std::string action = actions::Boost(num);
    GameObject* root = RectTransform::Create("Boost" + std::to_string(num), parent);
    RectTransform::Place(*root, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, BoostLayout::kY},
                         {BoostLayout::kButton, BoostLayout::kButton});
    // A soft ring a little larger than the button lifts it off the background.
    GameObject* halo = RectTransform::Create("Halo", root);
    RectTransform::Place(*halo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                         {BoostLayout::kButton + 14, BoostLayout::kButton + 14});
    auto* haloImg = halo->AddComponent<Image>();
    haloImg->sprite = Sprites::Ring(static_cast<int>(BoostLayout::kButton + 14), 5);
    haloImg->color = BoardPalette::boostRing;
    // The halo, icon, badge and count all give up the pointer. The face is the one graphic that
    // does not, so presses anywhere on the button reach the same target.
    haloImg->raycastTarget = false;

    auto* face = root->AddComponent<Image>();
    face->sprite = Sprites::Circle(static_cast<int>(BoostLayout::kButton));
    face->color = BoardPalette::boostFace;
    auto* button = root->AddComponent<Button>();
    button->targetGraphic = face;
    auto* kit = root->AddComponent<KButton>();
    kit->actionName = action;
    kit->btn = button;

    GameObject* icon = RectTransform::Create("Icon", root);
    RectTransform::Place(*icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {BoostLayout::kIcon, BoostLayout::kIcon});
    auto* iconImg = icon->AddComponent<Image>();
    iconImg->sprite = Sprites::Icon(iconKind, static_cast<int>(BoostLayout::kIcon));
    iconImg->raycastTarget = false;

    GameObject* badge = RectTransform::Create("Badge", root);
    // Centre offset of the badge, used for both x and y: lined up with the button's top right
    // corner, then pushed 6 units out, so the badge overhangs the button's square by 6 on those
    // two sides.
    const float off = BoostLayout::kButton / 2 - BoostLayout::kBadge / 2 + 6;
    RectTransform::Place(*badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {off, off}, {BoostLayout::kBadge, BoostLayout::kBadge});
    auto* badgeImg = badge->AddComponent<Image>();
    badgeImg->sprite = Sprites::Circle(static_cast<int>(BoostLayout::kBadge));
    badgeImg->color = BoardPalette::boostBadge;
    badgeImg->raycastTarget = false;
    GameObject* count = RectTransform::Create("Count", badge);
    RectTransform::Stretch(*count);
    auto* countText = count->AddComponent<Text>();
    countText->fontSize = 40;
    countText->bold = true;
    countText->alignment = TextAnchor::MiddleCenter;
    // Without wrapping, a count wider than the badge stays on one line.
    countText->wrap = false;
    countText->color = BoardPalette::boostBadgeText;
    countText->raycastTarget = false;

    // The order must match the members of BoostBtnSet, because they are filled by position.
    return {button, iconImg, countText};
}

}  // namespace

void BuildBoostButtons(GameObject* canvas, GameObject* board) {
    GameObject* row = RectTransform::Create("Boosts", canvas);
    // Stretching the row over the canvas keeps its centre on the canvas centre, so the x and y
    // given to the buttons count from there.
    RectTransform::Stretch(*row);
    auto* controller = board->AddComponent<BoostController>();
    // Boost 1 is pushed first and stands on the left, boost 2 second on the right; the position in
    // the list is therefore the boost's number minus one.
    controller->boostBtnSetList.push_back(BoostButton(row, 1, SpriteIcon::Plus, -BoostLayout::kX));
    controller->boostBtnSetList.push_back(BoostButton(row, 2, SpriteIcon::Hammer, BoostLayout::kX));
}

}  // namespace scenes
