/*
 * Hands out boosts through two cycles: a gift that follows a named timer's values, and a bonus
 * button run by a routine that restarts itself. In both, opening rolls counts into the window's
 * gift items and the grant reads them back from there, so the window holds the pending amounts.
 * Init wires the reactions and starts the bonus cycle; Start only completes the gift binding if
 * Init ran before the timers existed. Both grants end by storing the record.
 */
#include "screens/RewardController.h"

#include "ads/KAdsReward.h"
#include "gameflow/ProgressManager.h"
#include "gameflow/Setting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "screens/GiftItem.h"
#include "screens/GiftScreen.h"
#include "screens/LanguageController.h"
#include "services/KLab.h"
#include "services/KSound.h"
#include "services/KTimer.h"
#include "uikit/KButton.h"
#include "uikit/KTextValue.h"

namespace {

Color IdleColor() {
    const Setting* s = Setting::Inst();
    return s && s->settings ? s->settings->defaultColor : SettingsBase{}.defaultColor;
}

// A short list or an empty entry counts as 0, so a grant adds nothing for it.
int CountOf(const std::vector<Ref<GiftItem>>& gifts, std::size_t i) {
    return i < gifts.size() && gifts[i] ? gifts[i]->count.Value() : 0;
}

}  // namespace

RewardController* RewardController::Inst() { return FindInstance<RewardController>(); }

void RewardController::Init() {
    const uint32_t seed = Engine::Current().Options().seed;
    // Seed 0 asks for a random start. Any other seed is mixed with a constant, so these rolls
    // repeat from run to run yet differ from a generator of the same kind fed the plain seed.
    rng_.seed(seed != 0 ? seed ^ 0x9E3779B9u : std::random_device{}());
    Rx();
    SetStart();
}

void RewardController::SetStart() {
    StartBonusRoutine();
    ShowBonusButton(false);
}

void RewardController::Rx() {
    // A second Init reseeds and restarts the bonus cycle but must not subscribe again, or one
    // click would grant a gift twice.
    if (rxDone_) return;  // one set of reactions per controller
    rxDone_ = true;
    Ref<RewardController> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            if (c.first == GiftScreen::kOpenAction) self->ClickGift();
            if (c.first == GiftScreen::kTakeAction) self->TakeGiftAds();
            if (c.first == RewardAdsScreen::kOpenAction) self->ClickRewardAds();
            if (c.first == RewardAdsScreen::kCloseAction) self->BtnRewardAdsClose();
            if (c.first == RewardAdsScreen::kTakeAction) self->BtnRewardAdsTake();
        })
        .AddTo(this);
    // The ad's reward arrives here, not in BtnRewardAdsTake. Events for other reward names, or
    // with a false flag, are dropped. If the window is missing, no boosts are added, but the delay
    // multiplier still drops and the cycle starts again.
    KAdsReward::eventReward()
        .Where([](const KAdsReward::Reward& r) { return r.first && r.second == kRewardName; })
        .Subscribe([self](const KAdsReward::Reward&) {
            if (!self) return;
            RewardAdsScreen* window = self->need(RewardAdsScreen::Inst(), "the bonus window");
            if (window) window->isShow.SetValue(false);
            if (ProgressManager* p = self->need(ProgressManager::Inst(), "the progress record")) {
                if (window) {
                    p->ds.boost1 += CountOf(window->gifts, 0);
                    p->ds.boost2 += CountOf(window->gifts, 1);
                }
                p->AddAdsShowKValue(kTakenStep);
            }
            self->StoreRecord();
            self->StartBonusRoutine();
            KSound::Play(kTakeClip);
        })
        .AddTo(this);

    BindGift(false);
}

void RewardController::Start() {
    if (rxDone_ && !gift_) BindGift(true);  // the timers came after the scene
}

void RewardController::BindGift(bool last) {
    KTimer* timers = KTimer::Inst();
    // On the first try missing timers are passed over, because Start tries again. The last try
    // goes on and binds the button even when there is no timer to follow.
    if (!timers && !last) return;
    need(timers, "the named timers");
    Ref<RewardController> self(this);
    gift_ = timers ? timers->GetTimer(kGiftTimer) : nullptr;
    giftButton_ = need(KButton::GetButton(GiftScreen::kOpenAction, 0), "the gift button");
    if (giftButton_) {
        GameObject* icon = KLab::FindChildObj(giftButton_->gameObject(), "icon");
        giftIcon_ = need(icon ? icon->GetComponent<Image>() : nullptr, "the gift button's icon");
    }
    if (!gift_) return;
    // The timer is kept as a raw pointer, so each handler checks that its KTimer is still alive
    // before touching it.
    Ref<KTimer> owner(timers);
    gift_->time
        .Subscribe([self, owner](const float& t) {
            if (!self || !owner || !self->gift_) return;
            self->ShowGift(self->gift_->isTimeOff.Value(), t);
        })
        .AddTo(this);
    gift_->isTimeOff
        .Subscribe([self, owner](const bool& full) {
            if (!self || !owner || !self->gift_) return;
            self->ShowGift(full, self->gift_->time.Value());
            if (full && Time::time() > kQuietStart) KSound::Play(kAlertClip);
        })
        .AddTo(this);
}

// Needs the gift timer to be set, since the label reads maxTime from it; both callers test that
// first. Each caller has one fresh value from its stream and reads the other from the timer, so
// the button, icon, glow and label are set together. The timer's time counts up: with a maxTime of
// 300 and t at 120, the label shows 180 seconds left.
void RewardController::ShowGift(bool full, float t) {
    Color color = IdleColor();
    if (!full) color = KLab::Alpha(color, 0.33f);
    if (giftButton_ && giftButton_->btn) giftButton_->btn->interactable = full;
    if (giftIcon_) giftIcon_->color = color;
    if (GameObject* glow = giftReadyGlow.Get()) glow->SetActive(full);
    if (KTextValue* label = giftText.Get()) {
        label->isOtherType = true;
        label->valueString.SetValue(full ? (LanguageController::IsRussian() ? "Взять" : "Take")
                                         : KLab::TimeString(gift_->maxTime - t, 1));
    }
}

void RewardController::ClickGift() {
    if (GiftScreen* window = need(GiftScreen::Inst(), "the gift window")) RollPair(window->gifts, 1, 4, 1, 4, 4);
}

void RewardController::TakeGiftAds() {
    if (KTimer* timers = need(KTimer::Inst(), "the named timers")) timers->ResetTimer(kGiftTimer);
    GiftScreen* window = need(GiftScreen::Inst(), "the gift window");
    ProgressManager* p = need(ProgressManager::Inst(), "the progress record");
    // Both are needed: the counts come from the window and go into the record.
    if (window && p) {
        p->ds.boost1 += CountOf(window->gifts, 0);
        p->ds.boost2 += CountOf(window->gifts, 1);
    }
    StoreRecord();
    KSound::Play(kTakeClip);
}

void RewardController::ClickRewardAds() {
    // The routine is stopped first; left running, it could hide the button, count the offer as
    // ignored and begin a new wait while the window is open.
    StopRoutine(kRoutine);
    ShowBonusButton(false);
    if (RewardAdsScreen* window = need(RewardAdsScreen::Inst(), "the bonus window"))
        RollPair(window->gifts, 0, 3, 1, 3, 3);
}

void RewardController::BtnRewardAdsClose() { StartBonusRoutine(); }

void RewardController::BtnRewardAdsTake() {
    // Only requests the ad. The routine stays stopped until the reward event or the close button
    // starts it again.
    if (KAdsReward* reward = need(KAdsReward::Inst(), "the rewarded-ad flow")) reward->BtnShowReward(kRewardName);
}

void RewardController::StartBonusRoutine() {
    StopRoutine(kRoutine);  // one bonus routine at a time
    StartRoutine(kRoutine, CrtTimerRewardAds());
}

Routine RewardController::CrtTimerRewardAds() {
    ProgressManager* p = need(ProgressManager::Inst(), "the progress record");
    // The multiplier is read once per cycle, so a change takes effect at the next start. A roll of
    // 160 s with a multiplier of 1.05 waits 168 s; without a record the multiplier is 1.
    const float k = p ? p->ds.adsShowK : 1.0f;
    co_await WaitSeconds(Roll(timerShowRange) * k);
    ShowBonusButton(true);
    KSound::Play(kAlertClip);
    co_await WaitSeconds(timeForHide);
    ShowBonusButton(false);
    // The record is looked up again because the scene may have changed during the waits.
    if (ProgressManager* record = need(ProgressManager::Inst(), "the progress record"))
        record->AddAdsShowKValue(kIgnoredStep);
    // This stops the routine it is called from before starting a new one, so it stands last and no
    // later step depends on it.
    StartBonusRoutine();
}

void RewardController::ShowBonusButton(bool on) {
    if (KButton* b = need(KButton::GetButton(RewardAdsScreen::kOpenAction, 0), "the bonus button"))
        b->gameObject()->SetActive(on);
}

void RewardController::StoreRecord() {
    // The record's own flag is passed back, so storing a grant does not change whether the game is
    // to be continued.
    if (ProgressManager* p = need(ProgressManager::Inst(), "the progress record"))
        p->SaveProgress(p->ds.isContinueGame);
}

int RewardController::Roll(int min, int max) {
    // An empty range gives min. The distribution below includes both its ends and requires them in
    // order, hence this guard and the max - 1: Roll(1, 4) gives 1, 2 or 3.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(rng_);
}

float RewardController::Roll(Vector2 range) {
    // The draw is scaled to 0 … 1. For a range of 20 to 300, a u of 0.25 gives 90.
    const float u = static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
    return range.x + (range.y - range.x) * u;
}

// Two counts drawn in [lo0, hi0) and [lo1, hi1), drawn once more when their sum is over
// `most`; the second draw stands whatever it sums to.
void RewardController::RollPair(std::vector<Ref<GiftItem>>& gifts, int lo0, int hi0, int lo1, int hi1, int most) {
    // Without two items nothing is drawn, so the generator does not advance.
    if (gifts.size() < 2 || !gifts[0] || !gifts[1]) return;
    int a = Roll(lo0, hi0), b = Roll(lo1, hi1);
    // With the gift's limit of 4, a draw of 2 and 2 stands, while 3 and 2 is drawn again.
    if (a + b > most) {
        a = Roll(lo0, hi0);
        b = Roll(lo1, hi1);
    }
    // Notifying is forced so that a roll equal to the previous one still reaches whatever follows
    // the count.
    gifts[0]->count.SetValueAndForceNotify(a);
    gifts[1]->count.SetValueAndForceNotify(b);
}
