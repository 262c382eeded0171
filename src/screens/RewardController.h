// The two sources of free boosts during play.
//
// The gift: the button "gift_screen_open" follows the named timer "gift". While the timer
// counts, the button is not interactable, its "icon" child is dimmed to alpha 0.33 and the
// label shows the time left (m:ss); once it is full the button is interactable, the icon
// has the idle colour, the label says "Take" ("Взять"), the giftReadyGlow object shows and, more than 10 s after the app
// started, the clip "gift_alert" plays. Opening rolls 1 … 3 of each boost into the gift
// window (drawn once more when the sum is over 4); "gift_screen_take" resets the timer
// (stored at once) and adds the counts.
//
// The bonus: the routine CrtTimerRewardAds waits d × adsShowK seconds of game time (d from
// timerShowRange, both ends included), shows the button "reward_ads_screen_open" for
// timeForHide seconds with "gift_alert", then hides it, raises adsShowK by 0.05 (ignored)
// and starts again. Opening it stops the routine and rolls 0 … 2 of boost 1 and 1 … 2 of
// boost 2 (drawn once more when the sum is over 3). "reward_ads_screen_take" asks for the
// rewarded ad "reward_ads"; its grant closes the window, adds the counts, lowers adsShowK
// by 0.07 and starts the routine again. "reward_ads_screen_close" starts it again as it is.
// Only one routine runs at a time: every start stops the one running.
//
// The rolls and delays come from the controller's own generator (seeded from the engine's
// seed), so the figures a seed deals stay the same with or without it.
//
// Every grant stores the progress record at once, so boosts taken are not lost to a crash
// before the next save. Init() (Rx() then SetStart()) is the game manager's start step.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "uikit/KNeed.h"

class KTextValue;
class Image;
class KButton;
class GiftItem;
struct Tmr;

class RewardController : public Component {
public:
    static constexpr const char* kGiftTimer = "gift";
    static constexpr const char* kRewardName = "reward_ads";
    static constexpr const char* kRoutine = "CrtTimerRewardAds";
    static constexpr const char* kTakeClip = "gift_take";
    static constexpr const char* kAlertClip = "gift_alert";
    static constexpr float kIgnoredStep = 0.05f;
    static constexpr float kTakenStep = -0.07f;
    static constexpr float kQuietStart = 10;  // no alert in the first seconds of the app

    RewardController() { need.SetOwner(this); }
    RewardController(const RewardController& o)
        : Component(o), giftText(o.giftText), giftReadyGlow(o.giftReadyGlow), timerShowRange(o.timerShowRange),
          timeForHide(o.timeForHide) {
        need.SetOwner(this);
    }

    static RewardController* Inst();

    Ref<KTextValue> giftText;         // the gift button's label: time left or "Take"
    Ref<GameObject> giftReadyGlow;    // shown only while the gift is ready (a pulsing ring)
    Vector2 timerShowRange{20, 300};  // base delay of the bonus button, seconds
    float timeForHide = 15;           // how long the bonus button stays

    void Init();
    void Rx();
    void SetStart();

    void ClickGift();
    void TakeGiftAds();
    void ClickRewardAds();
    void BtnRewardAdsClose();
    void BtnRewardAdsTake();

    // Stops the bonus routine that runs and starts it anew.
    void StartBonusRoutine();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<RewardController>(*this); }

protected:
    void Start() override;

private:
    // The gift timer and button; at Init the timers may not exist yet (the program makes
    // them beside the first scene), then the controller's first frame binds them.
    void BindGift(bool last);
    Routine CrtTimerRewardAds();
    void ShowGift(bool full, float t);
    void ShowBonusButton(bool on);
    void StoreRecord();

    int Roll(int min, int max);  // [min, max)
    float Roll(Vector2 range);   // both ends included
    void RollPair(std::vector<Ref<GiftItem>>& gifts, int lo0, int hi0, int lo1, int hi1, int most);

    std::mt19937 rng_;
    Tmr* gift_ = nullptr;
    Ref<KButton> giftButton_;
    Ref<Image> giftIcon_;
    bool rxDone_ = false;
    KNeed need;
};
