// The settings window of the Game scene: the sound, music and vibration switches (kit
// switches that keep the preferences), a link to the publisher's other games in the store
// and one to the privacy-policy page.
//
//   isShow (the current value at once, then every change) -> game time stops while the
//       window shows and runs again when it closes (KTimeStop: it stays stopped while any
//       other window holds it), then MSG_SAVE_GAME: the record is stored to be continued
//       (a lost game on the board stays lost, see WindowSave.h). So the window's set-up
//       stores the record once after the scene starts.
//   "setting_screen_open", "settings" (the HUD's button) -> BtnOpen(): the tap clip, shown.
//   "setting_screen_close" -> BtnClose(): the tap clip, hidden.
//   "more"   -> analytics "click" {"more": true}, then the store's search for the publisher
//               urlMoreGames (LinkPolicy::StoreSearch of "pub: " + urlMoreGames: the blank
//               after "pub:" and the name's own leading one, percent-encoded).
//   "policy" -> analytics "click" {"policy": true}, then urlPolicy.
// The game manager hides the window when a new game starts.
#pragma once

#include <string>

#include "uikit/KWindow.h"

class SettingScreen : public KWindow {
public:
    static constexpr const char* kOpenAction = "setting_screen_open";
    static constexpr const char* kHudOpenAction = "settings";
    static constexpr const char* kCloseAction = "setting_screen_close";
    static constexpr const char* kMoreAction = "more";
    static constexpr const char* kPolicyAction = "policy";

    // The live instance, else the first active one in the loaded scenes.
    static SettingScreen* Inst();

    std::string urlMoreGames = " Brennick";  // the publisher, as the store names it
    std::string urlPolicy = DefaultPolicyUrl();

    // The link "more" opens.
    std::string MoreGamesLink() const;

    void BtnOpen();
    void BtnClose();
    void BtnMore();
    void BtnPolicy();

protected:
    void Rx() override;

private:
    static std::string DefaultPolicyUrl();
};
