// The window shown when a game is over: the final score and the best score, items that
// pop in one after another, an interstitial's chance, the new best score recorded, and a
// restart.
//
//   isShow true   -> Show(): the clip "result"; every item of animationShowList collapsed
//                    to scale (0, 0, 1); the content on; MarletController::SceneLoading();
//                    item i grows back to 1 with OutBack over SettingsBase::timeA, starting
//                    timeStepA × i seconds later; TrySetRecord(); SaveProgress(false).
//   "result_restart" -> BtnRestart(): the tap clip and MSG_RESTART_GAME (data true). The
//                    window stays until the game manager hides it during the restart.
// The labels "result_score" and "result_best_score" follow the record's score and best
// score once per frame, shown or not, so an opening shows the current values at once.
#pragma once

#include <vector>

#include "uikit/KWindow.h"

class ResultScreen : public KWindow {
public:
    static constexpr const char* kRestartAction = "result_restart";
    static constexpr const char* kScoreLabel = "result_score";
    static constexpr const char* kBestScoreLabel = "result_best_score";
    static constexpr const char* kItemsTweenId = "result_items";
    static constexpr const char* kClip = "result";

    // The live instance, else the first active one in the loaded scenes.
    static ResultScreen* Inst();

    std::vector<Ref<GameObject>> animationShowList;  // the items that pop in, in this order
    float timeStepA = 0.2f;                          // seconds between two items' starts

    void Show();
    void BtnRestart();

protected:
    void Rx() override;
};
