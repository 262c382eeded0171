#include "scenes/GameScene.h"

#include "ads/KAdsReward.h"
#include "ads/MarletController.h"
#include "board/ComboViewer.h"
#include "gameflow/GameManager.h"
#include "gameflow/LifetimeStats.h"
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
#include "scenes/ContinueWindow.h"
#include "scenes/DebugButton.h"
#include "scenes/FpsLabel.h"
#include "scenes/GiftWindow.h"
#include "scenes/HudArea.h"
#include "scenes/KeyboardLayer.h"
#include "scenes/Palette.h"
#include "scenes/PauseWindows.h"
#include "scenes/ResultWindow.h"
#include "scenes/ShopPanel.h"
#include "scenes/SceneParts.h"
#include "scenes/StatsWindow.h"
#include "screens/BackgroundMusic.h"
#include "scenes/TutorialHints.h"
#include "services/KSaveOrShareMedia.h"
#include "uikit/KThemed.h"
#include "scenes/AccessibilityWindow.h"

namespace scenes {

void BuildGameScene() {
    GameObject* settings = GameObject::Create("Setting", nullptr);
    settings->AddComponent<Setting>();
    // The ad controller on a root object of its own: it keeps it across scene changes.
    GameObject::Create("Ads", nullptr)->AddComponent<Ads::MarletController>();
    GameObject::Create("Music", nullptr)->AddComponent<BackgroundMusic>();

    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    parts::Backdrop(canvas)->gameObject()->AddComponent<KThemed>()->role = ThemeRole::Background;

    GameObject* boardArea = BuildBoardArea(canvas);
    BuildTutorial(boardArea);
    GameObject* hudButtons = BuildHud();
    BuildKeyboardPlay(canvas);  // the cell cursor and the focus ring
    BuildContinueWindow();
    BuildResultWindow();
    BuildTapToContinue();

    // The rewarded-ad flow, and the share of a picture of the screen without the HUD's buttons.
    GameObject::Create("AdsReward", nullptr)->AddComponent<KAdsReward>();
    auto* share = GameObject::Create("Share", nullptr)->AddComponent<KSaveOrShareMedia>();
    share->hideCanvasGroupList.push_back(hudButtons->GetComponent<CanvasGroup>());

    BuildGiftAndBonus();
    BuildShop();
    // The game's conductor and the progress record, built last: the game manager wakes
    // after every other part of the scene and starts the game from there.
    GameObject* manager = GameObject::Create("GameManager", nullptr);
    manager->AddComponent<ProgressManager>();
    manager->AddComponent<GameManager>();

    // The windows that stop the game or wait over it: pause, settings, exit.
    BuildPauseWindows();
    // The lifetime statistics: counted as the game is played, shown from the settings.
    GameObject::Create("LifetimeStats", nullptr)->AddComponent<LifetimeStats>();
    BuildStatsWindow();
    // The accessibility options, reached from the settings.
    BuildAccessibilityWindow();
    BuildDebugButton();                    // after every window: their contents disable it
    if (FpsLabelShown()) BuildFpsLabel();  // --fps-label
}

}  // namespace scenes
