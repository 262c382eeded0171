// The gift window and the bonus window: each shows the two rolled boosts (gifts[0] is
// boost 1, gifts[1] boost 2) that the reward controller rolled as it opened them.
//
//   GiftScreen       "gift_screen_open" opens it, "gift_screen_take" closes it (it has no
//                    other way out: the rolled counts are granted exactly at the take).
//   RewardAdsScreen  "reward_ads_screen_open" opens it, "reward_ads_screen_close" closes
//                    it; "reward_ads_screen_take" asks for the rewarded ad, and the grant
//                    (the reward controller's) closes it.
// The reward controller subscribes to the same clicks when the game starts, a frame
// before these windows, so it reacts first (it rolls before the window opens).
#pragma once

#include <vector>

#include "platform/engine/Object.h"
#include "uikit/KWindow.h"

class GiftItem;

class GiftScreen : public KWindow {
public:
    static constexpr const char* kOpenAction = "gift_screen_open";
    static constexpr const char* kTakeAction = "gift_screen_take";

    static GiftScreen* Inst();

    std::vector<Ref<GiftItem>> gifts;  // two: boost 1, boost 2

    void BtnOpen();
    void BtnTake();

protected:
    void Rx() override;
};

class RewardAdsScreen : public KWindow {
public:
    static constexpr const char* kOpenAction = "reward_ads_screen_open";
    static constexpr const char* kCloseAction = "reward_ads_screen_close";
    static constexpr const char* kTakeAction = "reward_ads_screen_take";

    static RewardAdsScreen* Inst();

    std::vector<Ref<GiftItem>> gifts;  // two: boost 1, boost 2

    void BtnOpen();
    void BtnClose();

protected:
    void Rx() override;
};
