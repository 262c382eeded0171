/*
 * Builds two separate canvases: the result window with its score, best score and restart button,
 * and the round play overlay that waits for a tap. Nothing here reads a score or restarts a game.
 * The numbers are tied to the record by label name and the restart button to its handler by action
 * name, so those names must match the ones used elsewhere. The overlay is wired directly instead,
 * with a listener on its full-screen layer. Within each canvas the order of creation is also the
 * drawing order, back to front.
 */
#include "scenes/ResultWindow.h"

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "screens/ResultScreen.h"
#include "screens/TapToContinue.h"
#include "uikit/KButton.h"
#include "uikit/KTextValue.h"
#include "scenes/SceneParts.h"

namespace scenes {
namespace {

using parts::kCard;
using parts::kCardRim;
using parts::kDim;
using parts::Picture;
using parts::Placed;

constexpr Color kInset = BoardPalette::emptyCell;
constexpr Color kScore = BoardPalette::comboText;
constexpr Color kBest = Color::Rgb(0xC9D3E0);

// A number bound to the record: counts to each new value.
KTextValue* Number(GameObject* parent, const char* name, const char* labelName, Vector2 at, Vector2 size, int fontSize,
                   Color color) {
    GameObject* o = Placed(name, parent, at, size);
    auto* text = o->AddComponent<Text>();
    text->fontSize = fontSize;
    text->bold = true;
    // A long number stays on one line at full size, as nothing here shrinks it; the box given by
    // the caller has to be wide enough.
    text->wrap = false;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    auto* value = o->AddComponent<KTextValue>();
    // The label is the only link to the value shown. Both callers drop the returned pointer, so a
    // changed label would leave the number without its source.
    value->nameText = labelName;
    value->format = FormatValue::i;
    value->timeChange = ResultLayout::kScoreCountSeconds;
    return value;
}

}  // namespace

void BuildResultWindow() {
    GameObject* root = RectTransform::Create("ResultScreen", nullptr);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = ResultLayout::kCanvasOrder;
    auto* window = root->AddComponent<ResultScreen>();
    window->nameWindow = "result";

    GameObject* content = RectTransform::Create("Content", root);
    RectTransform::Stretch(*content);
    window->mainObj = content;
    // The blocker is given only a colour, so mainObj is set before it, in the same order as in
    // BuildCardWindow. The card is made afterwards and therefore lies over the veil.
    window->AddModalBlocker(kDim);

    // The card: the board's slate on a faint rim (drawn first, so it only shows round
    // the edge), and a lighter inset for the score.
    GameObject* rim = Placed("CardRim", content, {0, ResultLayout::kCardY},
                             {ResultLayout::kCardWidth + 12, ResultLayout::kCardHeight + 12});
    // The rim is 12 larger than the card both ways, which leaves 6 units visible on each side.
    // Sliced keeps the rounded corners undistorted at this size.
    Picture(rim, Sprites::RoundedRect(44), kCardRim, ImageType::Sliced);
    GameObject* card =
        Placed("Card", content, {0, ResultLayout::kCardY}, {ResultLayout::kCardWidth, ResultLayout::kCardHeight});
    Picture(card, Sprites::RoundedRect(40), kCard, ImageType::Sliced);
    // Children are placed from the card's centre, so its upper edge is at top and its lower edge
    // at -top.
    const float top = ResultLayout::kCardHeight / 2;

    // 1. A star badge half over the card's top edge.
    GameObject* badge = Placed("Badge", card, {0, top - 10}, {ResultLayout::kBadge, ResultLayout::kBadge});
    Picture(badge, Sprites::Circle(static_cast<int>(ResultLayout::kBadge)), BoardPalette::boostBadge);
    GameObject* star = Placed("Star", badge, {0, 4}, {120, 120});
    Picture(star, Sprites::Icon(SpriteIcon::Star, 120), BoardPalette::boostBadgeText);

    // 2. The score of the game, large, on an inset like an empty cell.
    GameObject* scorePanel = Placed("ScorePanel", card, {0, 150}, {620, 300});
    Picture(scorePanel, Sprites::RoundedRect(32), kInset, ImageType::Sliced);
    Number(scorePanel, "Score", ResultScreen::kScoreLabel, {0, 0}, {600, 260}, 168, kScore);

    // 3. The best score under a small star.
    GameObject* best = Placed("Best", card, {0, -110}, {620, 120});
    GameObject* bestStar = Placed("BestStar", best, {-150, 0}, {84, 84});
    Picture(bestStar, Sprites::Icon(SpriteIcon::Star, 84), BoardPalette::boostBadge);
    Number(best, "BestScore", ResultScreen::kBestScoreLabel, {50, 0}, {360, 110}, 84, kBest);

    // 4. The restart button: a round sea-green face with the restart arrow.
    GameObject* restart = Placed("Restart", card, {0, -top + 60 + ResultLayout::kRestart / 2},
                                 {ResultLayout::kRestart, ResultLayout::kRestart});
    // The ring reaches 9 units beyond the face all round. As a child of the button it moves and
    // scales together with it.
    GameObject* halo = Placed("Halo", restart, {0, 0}, {ResultLayout::kRestart + 18, ResultLayout::kRestart + 18});
    Picture(halo, Sprites::Ring(static_cast<int>(ResultLayout::kRestart + 18), 6), kCardRim);
    // The face sits on the button's own object, not on a child, so the same object takes the press
    // and shows the button's tint.
    auto* face = restart->AddComponent<Image>();
    face->sprite = Sprites::Circle(static_cast<int>(ResultLayout::kRestart));
    face->color = BoardPalette::block;
    auto* button = restart->AddComponent<Button>();
    button->targetGraphic = face;
    auto* kit = restart->AddComponent<KButton>();
    // No listener is added here: the press is published under this name, and the restart happens
    // wherever that action is handled.
    kit->actionName = ResultScreen::kRestartAction;
    kit->soundName = "-";  // the window's restart plays the tap clip itself
    kit->btn = button;
    GameObject* icon = Placed("Icon", restart, {0, 0}, {120, 120});
    Picture(icon, Sprites::Icon(SpriteIcon::Restart, 120), Palette::title);

    // Listed from top to bottom of the card. The card and its rim are left out, and halo, icon and
    // numbers need no entry since they hang under a listed part.
    window->animationShowList = {badge, scorePanel, best, restart};
}

void BuildTapToContinue() {
    GameObject* root = RectTransform::Create("TapToContinue", nullptr);
    auto* canvas = root->AddComponent<Canvas>();
    // One above the result window, so if both are showing, this overlay is drawn on top and gets
    // the tap first.
    canvas->sortingOrder = ResultLayout::kCanvasOrder + 1;
    auto* overlay = root->AddComponent<TapToContinue>();

    // The whole screen takes the tap that lets play go on.
    const parts::OverlayLayerParts layer = parts::OverlayLayer(overlay, root, kDim);
    GameObject* content = layer.content;
    // The listener outlives this function, so it keeps a Ref and tests it on each tap; once the
    // overlay is gone, a tap does nothing.
    Ref<TapToContinue> self(overlay);
    layer.fade->onClick
        .AddListener([self] {
            if (!self) return;
            // The tap is reported while the overlay is still showing, and only then is it hidden.
            self->BtnClickScreen();
            self->Hide();
        })
        .Detach();

    GameObject* panel = Placed("Panel", content, {0, 0}, {360, 360});
    Picture(panel, Sprites::Circle(360), kCard);
    // Moved 12 to the right because a play triangle centred by its box looks too far left in a
    // circle.
    GameObject* icon = Placed("Icon", panel, {12, 0}, {180, 180});
    Picture(icon, Sprites::Icon(SpriteIcon::Play, 180), kScore);

    overlay->panelTrans = panel;
    // Only the content is switched off, after everything is laid out. The root stays active with
    // its TapToContinue, so the overlay can be shown later.
    content->SetActive(false);
}

}  // namespace scenes
