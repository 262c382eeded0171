// The screens a player meets first: a list of full-screen alpha groups (0 the main menu, 1
// the screen "play" leads to), the settings panel, the information panel made on demand,
// the links to the publisher's other games and to the privacy-policy page, and the back key.
//
// When it wakes: it listens to the click stream (tied to its lifetime), lets game time run
// (the scale goes to 1 unless a window or the consent panel holds it, see KTimeStop) and,
// unless isFakeLoading, shows the loading cover as a splash (LoadScreen::Load("", 3 s;
// 0.5 s in test mode)).
//
//   "play"           -> ChangeScreen(screen 1, screen 0, 1)
//   "back_play"      -> ChangeScreen(screen 0, screen 1, 1)
//   "start_game"     -> the loading cover loads the Game scene (timeGameLoading seconds of bar)
//   "more"           -> the store's search for entry 1 of the account's strings
//   "policy"         -> entry 4 of the account's strings; an account without it opens entry 3
//                       and says so in the log (PolicyLink)
//   "settings"       -> an interstitial's chance (MarletController::SceneLoading), the panel shown
//   "settings_close" -> the panel hidden
//   "info"           -> a copy of infoTemplate named "Info" under mainCanvasRect (one per press)
//   "info_close"     -> the first "Info" under mainCanvasRect, depth first, destroyed
//
// Back key, each frame it went down: (1) with screen 0 hidden and screen 1 shown and
// interactable, the back clip and ChangeScreen(screen 0, screen 1, 1); (2) then, apart
// from that, with the settings panel shown, the back clip and the panel hidden.
//
// ChangeScreen(show, hide, mode): an interstitial's chance; both groups made
// non-interactable and show's alpha 1; then by mode (W the main canvas' width, every tween
// 0.3 s of game time): 0 at once; 1 a cross-fade; 2 both slide by their order in the list;
// 3 only one slides; any other mode stops there. For modes 1-3, 0.3 s later (a game-time
// timer tied to this component) hide is deactivated, both are interactable again, and for
// modes 2 and 3 hide goes back to x = 0. The game uses mode 1.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefab.h"

class CanvasGroup;
class GameObject;

class StartScreen : public Component {
public:
    static constexpr const char* kPlayAction = "play";
    static constexpr const char* kBackPlayAction = "back_play";
    static constexpr const char* kStartGameAction = "start_game";
    static constexpr const char* kMoreAction = "more";
    static constexpr const char* kPolicyAction = "policy";
    static constexpr const char* kSettingsAction = "settings";
    static constexpr const char* kSettingsCloseAction = "settings_close";
    static constexpr const char* kInfoAction = "info";
    static constexpr const char* kInfoCloseAction = "info_close";
    static constexpr const char* kInfoName = "Info";
    static constexpr const char* kGameScene = "Game";
    static constexpr float kChangeTime = 0.3f;
    static constexpr float kSplashTime = 3.0f;
    static constexpr float kSplashTimeTest = 0.5f;

    // The first loaded start screen, inactive ones included (templates never).
    static StartScreen* Inst();

    std::vector<Ref<CanvasGroup>> screenCanvasGroup;  // 0 the main menu, 1 the screen "play" opens
    Ref<GameObject> mainCanvasRect;                   // its width sets the slide; parent of the information panel
    Ref<GameObject> settingObj;                       // the settings panel
    PrefabRef infoTemplate;                           // the information panel
    bool isFakeLoading = false;                       // true: no splash when it wakes
    float timeGameLoading = 1.5f;                     // seconds of bar before the Game scene replaces this one

    void ChangeScreen(CanvasGroup* show, CanvasGroup* hide, int mode);
    // ChangeScreen(screen 0, screen 1, 1).
    void Back();
    // Every entry of the key-value store deleted. No control of the shipped scene calls it:
    // it is there for a debug build's button.
    void deletePrefs();

    // The index of the screen that shows (the first active one), -1 with none.
    int ScreenShown() const;
    bool SettingsShown() const;
    // How many information panels there are now.
    int InfoCount() const;

    // The page "policy" opens: entry 4 of the account's strings, else entry 3 (with one log
    // line), else "" (and a log line).
    static std::string PolicyLink();
    // The link "more" opens.
    static std::string MoreGamesLink();

    void BtnPlay();
    void BtnBackPlay();
    void BtnStartGame();
    void BtnMore();
    void BtnPolicy();
    void BtnSettings();
    void BtnSettingsClose();
    void BtnInfo();
    void BtnInfoClose();

protected:
    void Awake() override;
    void Update() override;

private:
    CanvasGroup* Screen(std::size_t i) const;
    int IndexOf(const CanvasGroup* g) const;
    float CanvasWidth() const;
};
