// The kit's yes/no question for an offer paid with an ad or with coins. Init(kind, …)
// opens the first loaded popup with the offer's text; while it is open the game's time
// stands still. When the player says yes and, where an ad is involved, the ad ran to its
// end, it publishes true on the run's eventOk() and closes.
//
// Offer kinds (the texts in the device's language, numbers in decimal):
//   0  coins for an ad ("View ads and get <b>reward</b> coins?")
//   1  a shortfall of cost − coin coins made good by an ad of reward coins
//   2  a purchase for cost coins: no ad, yes grants at once
//   3  a new element for an ad
//   4  continuing the game for an ad
// Any other kind leaves the text as it was.
//
// Yes (after the tap clip), for the kinds with an ad:
// - the ad controller has a video loaded (and test mode is off): it is shown; Finished
//   grants, Skipped closes the popup, Failed leaves it open;
// - otherwise the fallback service has "rewardedVideo" ready (test mode off): it is shown;
//   Finished grants, anything else does nothing; its result reaches the main thread first;
// - otherwise the popup closes; test mode off: the "velto_failed" toast, nothing granted;
//   test mode on (the game settings' isTestMode): the test toast, and the offer granted.
// No, the back key and a skipped ad close it without granting.
//
// Time: an opening saves the time scale it found and sets 0; the close puts back what
// that opening saved. A second Init on an open popup changes the offer but keeps the
// saved scale, and a close that no opening went before leaves the scale alone.
//
// The subscriptions of one opening are dropped at the next. Listed among the windows
// (KWindows) as "popup" once the scene calls JoinWindows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ads/MarletController.h"
#include "platform/ads/FallbackRewardedService.h"
#include "platform/engine/Component.h"
#include "platform/rx/Subject.h"

class Text;

class KAdsPopup : public Component {
public:
    static constexpr const char* kWindowName = "popup";
    static constexpr const char* kYesAction = "ads_popup_yes";
    static constexpr const char* kNoAction = "ads_popup_no";
    static constexpr const char* kPlacement = "rewardedVideo";
    static constexpr const char* kFailedCode = "velto_failed";
    static constexpr const char* kTestToast = "Награда за рекламу.\nВ тестовом режиме";
    static constexpr std::int32_t kBuyKind = 2;

    bool isScene = false;  // the scene's; nothing reads it
    Ref<Text> messageText;
    std::int32_t typePopup = 0;

    // Opens the first loaded popup (inactive ones too) with offer kind num; an error in
    // the log when the scenes hold none.
    static void Init(int num, int reward, int cost, int coin);
    // The offer's text, or none for a kind without one.
    static std::optional<std::string> Message(int num, int reward, int cost, int coin, bool russian);
    // true for every offer accepted (and paid for).
    static rx::Observable<bool> eventOk();
    // From an opening until the popup is disabled.
    static bool isOpen();

    void BtnYes();
    void BtnNo();
    // Lists the popup among the windows for as long as it lives.
    void JoinWindows();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<KAdsPopup>(*this); }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Close();
    void ShowPrimary();
    void ShowFallback();

    rx::Subject<Ads::ShowResult> getResult;
    rx::Subject<AdShowResult> fallbackResult;
    float tempTimeScale = 1;
    bool savedScale_ = false;  // the running opening saved tempTimeScale
};
