// The shop overlay of the Game scene: a panel with a rewarded-ad button on a cool-down
// (the named timer "ads_coin", whose maximum is the cool-down) and a few price and balance
// labels that the scene fills. Its show, hide and buttons are bound to scene controls.
//
// From its start, for its lifetime: each frame's active state of mainObj sets GameManager's
// isGameOn to its opposite (the game pauses while the shop shows), and each time the
// content turns on the named timers catch up with the wall clock (LoadTimers). Until the
// component is first disabled: the ad button is interactable and its icon shows exactly
// when "ads_coin" is full, the time text shows exactly when it is not and reads the time
// left (m:ss); a granted ad named "ads_coin" restarts the cool-down and stores the timers.
//
//   Show()  the dimming image at alpha 0 at once, the panel at scale (0, 0, 1), the alpha
//           group at 0; the content on and the group at 1; the panel grows back to 1 over
//           timeA, vertically with OutBack and horizontally with Linear.
//   Hide()  the panel scales to 2 with InSine, the dimming image and the alpha group fade
//           to 0, all over timeA; the content goes off at the end of the group's fade.
//   ShowToast()  the toast "not_buy" in the device's language.
// The shop starts closed: its start turns the content off.
// Listed among the windows (KWindows) as "shop", shown while its content is active.
#pragma once

#include <memory>

#include "uikit/KOverlayPanel.h"

class Button;
class GameObject;
class Text;

class Shop : public KOverlayPanel {
public:
    static constexpr const char* kWindowName = "shop";
    static constexpr const char* kTweenId = "shop";
    static constexpr const char* kTimer = "ads_coin";
    static constexpr const char* kRewardName = "ads_coin";
    static constexpr const char* kToastCode = "not_buy";

    static Shop* Inst();

    Shop() : KOverlayPanel(kWindowName, kTweenId, 0.5f, false) {}
    Shop(const Shop& other);

    Ref<Text> coinShopText, price1Text, price2Text, price3Text;  // the scene's; code leaves them
    Ref<Button> adsRewardBtn;
    Ref<Text> adsRewardTimerText;
    Ref<GameObject> adsRewardIconObj;

    void BtnClose();
    void BtnOpen() {}
    static void ShowToast();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Shop>(*this); }

protected:
    void Start() override;

private:
    void Rx();
};
