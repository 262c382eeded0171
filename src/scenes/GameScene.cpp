#include "scenes/GameScene.h"

#include "ads/MarletController.h"
#include "board/ComboViewer.h"
#include "gameflow/GameManager.h"
#include "gameflow/ProgressManager.h"
#include "gameflow/Setting.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/BoardArea.h"
#include "scenes/BoardPalette.h"
#include "scenes/BoostButtons.h"
#include "scenes/Palette.h"
#include "scenes/PauseWindows.h"
#include "scenes/ResultWindow.h"

namespace scenes {
namespace {

Text* Label(GameObject* parent, const char* name, Vector2 offset, int size, Color color) {
    GameObject* o = RectTransform::Create(name, parent);
    RectTransform::Place(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, RectTransform::Size(*parent));
    auto* t = o->AddComponent<Text>();
    t->fontSize = size;
    t->bold = true;
    t->wrap = false;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

// The HUD's canvas over the board: the places of the score labels (empty until the HUD
// fills them) and the combo label, which takes no pointer input.
void BuildHud() {
    GameObject* hud = RectTransform::Create("HudCanvas", nullptr);
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->sortingOrder = 10;

    GameObject* score = RectTransform::Create("ScoreLabelPlace", hud);
    RectTransform::Place(*score, {0.5f, 1}, {0.5f, 1}, {0, -120}, {520, 150});
    GameObject* best = RectTransform::Create("BestScoreLabelPlace", hud);
    RectTransform::Place(*best, {0, 1}, {0, 1}, {40, -60}, {300, 80});

    GameObject* combo = RectTransform::Create("Combo", hud);
    RectTransform::Place(*combo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, BoardLayout::kBoardY}, {900, 180});
    auto* group = combo->AddComponent<CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    Label(combo, "Shadow", {5, -6}, 96, BoardPalette::comboShadow);
    Text* text = Label(combo, "Text", {0, 0}, 96, BoardPalette::comboText);
    auto* viewer = combo->AddComponent<ComboViewer>();
    viewer->text = text;
    viewer->alphaGroup = group;
}

}  // namespace

void BuildGameScene() {
    GameObject* settings = GameObject::Create("Setting", nullptr);
    settings->AddComponent<Setting>();
    // The ad controller on a root object of its own: it keeps it across scene changes.
    GameObject::Create("Ads", nullptr)->AddComponent<Ads::MarletController>();

    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    GameObject* background = RectTransform::Create("Background", canvas);
    RectTransform::Stretch(*background);
    auto* bg = background->AddComponent<Image>();
    bg->color = Palette::background;
    bg->raycastTarget = false;

    BuildBoardArea(canvas);
    BuildHud();
    BuildResultWindow();
    BuildTapToContinue();

    // The game's conductor and the progress record, built last: the game manager wakes
    // after every other part of the scene and starts the game from there.
    GameObject* manager = GameObject::Create("GameManager", nullptr);
    manager->AddComponent<ProgressManager>();
    manager->AddComponent<GameManager>();

    // The windows that stop the game or wait over it: pause, settings, exit.
    BuildPauseWindows();
}

}  // namespace scenes
