/*
 * Builds the HUD canvas: the score and best score, the four round buttons and the combo label over
 * the board. The UI component on the root and the buttons meet through action names, and the
 * numbers are KTextValues found by the label names UI declares, so no pointers are passed between
 * them. Only the ComboViewer is wired directly. The buttons sit in a group of their own, which is
 * what BuildHud returns, so that a share can hide them while the score stays in the picture.
 */
#include "scenes/HudArea.h"

#include <memory>
#include <string>

#include "board/ComboViewer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardArea.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "screens/LocalizeText.h"
#include "screens/UI.h"
#include "uikit/CustomShapeButton.h"
#include "uikit/KButton.h"
#include "uikit/KTextValue.h"
#include "scenes/SceneParts.h"

namespace scenes {
namespace {

using parts::Placed;

constexpr Color kCaption = Color::Rgb(0x8FA3BA);
constexpr Color kBest = Color::Rgb(0xC9D3E0);

// A one-line bold label whose text the game sets.
Text* Label(GameObject* o, int size, Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    return parts::Words(o, "", nullptr, size, color, alignment);
}

// The label takes the parent's full size, so two of them differ only by their offset and their
// glyphs line up exactly.
Text* ComboLabel(GameObject* parent, const char* name, Vector2 offset, int size, Color color) {
    GameObject* o = Placed(name, parent, offset, RectTransform::Size(*parent));
    return Label(o, size, color);
}

// Needs a Text on the same object, which the callers add first through Label. The value is shown
// as an integer and takes kScoreCountSeconds to run to a new number.
KTextValue* Number(GameObject* o, const char* labelName) {
    auto* value = o->AddComponent<KTextValue>();
    value->nameText = labelName;
    value->format = FormatValue::i;
    value->timeChange = HudLayout::kScoreCountSeconds;
    return value;
}

// A round slate button with a faint ring and a light icon, like the boosts.
KButton* RoundButton(GameObject* parent, const char* name, const char* action, SpriteIcon iconKind, Vector2 at,
                     float side) {
    return parts::RoundSlateButton(parent, name, action, at, side, iconKind, Palette::title);
}

}  // namespace

GameObject* BuildHud() {
    GameObject* hud = RectTransform::Create("HudCanvas", nullptr);
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->sortingOrder = HudLayout::kCanvasOrder;
    hud->AddComponent<UI>();

    // The score under its caption, and the best score under a small star.
    GameObject* caption = Placed("ScoreCaption", hud, {0, HudLayout::kCaptionY}, {520, 60});
    // The English caption is set before the LocalizeText is added, which carries the Russian one.
    Label(caption, 38, kCaption)->text = "SCORE";
    caption->AddComponent<LocalizeText>()->text_ru = "СЧЁТ";
    GameObject* score = Placed("Score", hud, {0, HudLayout::kScoreY}, {560, 130});
    Label(score, 104, BoardPalette::comboText)->text = "0";
    Number(score, UI::kScoreLabel);
    GameObject* best = Placed("Best", hud, {0, HudLayout::kBestY}, {420, 70});
    GameObject* star = Placed("BestStar", best, {-70, 0}, {54, 54});
    auto* starImg = star->AddComponent<Image>();
    starImg->sprite = Sprites::Icon(SpriteIcon::Star, 54);
    starImg->color = BoardPalette::boostBadge;
    starImg->raycastTarget = false;
    GameObject* bestNumber = Placed("BestScore", best, {70, 0}, {260, 70});
    Label(bestNumber, 54, kBest, TextAnchor::MiddleLeft)->text = "0";
    Number(bestNumber, UI::kBestScoreLabel);
    // The number is placed again with its pivot on the left edge, at -30, so that a longer score
    // grows to the right and never into the star. The star is 54 wide round -70 and ends at -43,
    // leaving 13 between them.
    RectTransform::Place(*bestNumber, {0.5f, 0.5f}, {0, 0.5f}, {-30, 0}, {260, 70});

    // The buttons, in one group a share can hide.
    GameObject* buttons = RectTransform::Create("HudButtons", hud);
    RectTransform::Stretch(*buttons);
    // BuildGameScene takes this CanvasGroup from the returned object and lists it for hiding
    // during a share, so it must stay on the object that is returned.
    buttons->AddComponent<CanvasGroup>();
    RoundButton(buttons, "Restart", UI::kRestartAction, SpriteIcon::Restart, {-HudLayout::kCornerX, HudLayout::kTopY},
                HudLayout::kTopButton);
    RoundButton(buttons, "Settings", kSettingsAction, SpriteIcon::Gear, {HudLayout::kCornerX, HudLayout::kTopY},
                HudLayout::kTopButton)
        ->soundName = "-";  // the settings window plays the tap clip as it opens
    RoundButton(buttons, "Undo", UI::kUndoAction, SpriteIcon::ArrowBack, {-HudLayout::kSideX, HudLayout::kSideY},
                HudLayout::kSideButton);
    RoundButton(buttons, "Share", UI::kShareAction, SpriteIcon::Share, {HudLayout::kSideX, HudLayout::kSideY},
                HudLayout::kSideButton);

    // The combo label over the board takes no pointer input.
    GameObject* combo = Placed("Combo", hud, {0, BoardLayout::kBoardY}, {900, 180});
    auto* group = combo->AddComponent<CanvasGroup>();
    // The combo box is 900 by 180 over the middle of the board; if it caught the pointer, pieces
    // could not be dragged across the cells beneath it.
    group->interactable = false;
    group->blocksRaycasts = false;
    // The shadow is created first so that it draws behind the text, 5 to the right and 6 down.
    ComboLabel(combo, "Shadow", {5, -6}, 96, BoardPalette::comboShadow);
    Text* text = ComboLabel(combo, "Text", {0, 0}, 96, BoardPalette::comboText);
    auto* viewer = combo->AddComponent<ComboViewer>();
    viewer->text = text;
    // The group is on the parent of both labels, so its alpha fades text and shadow together.
    viewer->alphaGroup = group;
    return buttons;
}

}  // namespace scenes
