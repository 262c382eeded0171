/*
 * Runs the ad or purchase question from opening to answer. Init freezes the clock, sets the offer
 * kind and subscribes the popup to the grant stream; a matching button click then leads to BtnYes
 * or BtnNo. BtnYes either grants directly or passes through ShowPrimary or ShowFallback, whose
 * results come back through the popup's own subjects. Closing only deactivates the object, and
 * OnDisable undoes what the opening changed. The grant stream and the open flag sit in engine
 * state, so the static calls work without a popup instance.
 */
#include "ads/AdsPopup.h"

#include "gameflow/Setting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/rx/Group.h"
#include "platform/ui/Text.h"
#include "screens/LanguageController.h"
#include "services/KSound.h"
#include "uikit/KButton.h"
#include "uikit/KToast.h"
#include "uikit/KWindows.h"

namespace {
// What lives for the engine run: the grant stream, the current opening's links, and
// whether a popup is open.
struct PopupState {
    rx::Subject<bool> eventOk;
    // Holds the close-on-grant link from Init and the ad result links from the two show methods,
    // so one Clear drops them together.
    rx::Group disPopup;
    bool isOpen = false;
};

PopupState& State() { return Engine::Current().State<PopupState>(); }

// Missing settings count as test mode off, which leads BtnYes to the real ad services.
bool TestMode() {
    const Setting* s = Setting::Inst();
    return s && s->settings && s->settings->isTestMode;
}

// Publishing is also what closes an open popup, through the subscription made in Init, so callers
// need no Close of their own.
void Grant() { State().eventOk.OnNext(true); }
}  // namespace

rx::Observable<bool> KAdsPopup::eventOk() { return State().eventOk.AsObservable(); }

bool KAdsPopup::isOpen() { return State().isOpen; }

// For kind 1 with cost 50 and coin 30 the text names a shortfall of 20; with cost 30 and coin 50
// it would read -20, as nothing clamps it.
std::optional<std::string> KAdsPopup::Message(int num, int reward, int cost, int coin, bool russian) {
    const std::string r = std::to_string(reward);
    // Worked out in 64 bits: a shortfall of extreme numbers does not wrap.
    const std::string shortfall = std::to_string(static_cast<std::int64_t>(cost) - coin);
    switch (num) {
        case 0:
            return russian ? "Посмотреть рекламу и получить <b>" + r + "</b> монет?"
                           : "View ads and get <b>" + r + "</b> coins?";
        case 1:
            return russian
                ? "Не хватает <b>" + shortfall + "</b> монет.\nПосмотреть рекламу и получить <b>" + r + "</b> монет?"
                : "Not enough <b>" + shortfall + "</b> coins.\nView ads and get <b>" + r + "</b> coins?";
        case 2:
            return russian ? "Купить выбранный элемент за <b>" + std::to_string(cost) + "</b> монет?"
                           : "Buy the selected item for <b>" + std::to_string(cost) + "</b> coins?";
        case 3:
            return russian ? std::string("Открыть новый элемент за просмотр рекламы?")
                           : std::string("Open new element for viewing ads?");
        case 4:
            return russian ? std::string("Продолжить игру за просмотр рекламы?")
                           : std::string("Continue the game for viewing ads?");
        default: return std::nullopt;
    }
}

void KAdsPopup::Init(int num, int reward, int cost, int coin) {
    auto all = Engine::Current().FindAll<KAdsPopup>();
    if (all.empty()) {
        Log::Error("Не могу найти popup с рекламой");
        return;
    }
    KAdsPopup* popup = all.front();
    PopupState& st = State();
    Engine& engine = Engine::Current();
    // Only the opening of a closed popup saves the scale: an open one already stopped time,
    // and saving its 0 would leave the game frozen after the close.
    if (!popup->savedScale_) {
        popup->tempTimeScale = engine.clock.timeScale;
        popup->savedScale_ = true;
    }
    st.isOpen = true;
    engine.SetTimeScale(0);

    // Must come before the new subscriptions: a result still awaited by the previous opening would
    // otherwise grant the new offer.
    st.disPopup.Clear();
    popup->gameObject()->SetActive(true);
    popup->typePopup = num;
    Ref<KAdsPopup> self(popup);
    eventOk()
        .Subscribe([self](const bool&) {
            if (KAdsPopup* p = self.Get()) p->Close();
        })
        .AddTo(st.disPopup);
    if (auto text = Message(num, reward, cost, coin, LanguageController::IsRussian()))
        if (Text* t = popup->messageText.Get()) t->text = *text;
}

void KAdsPopup::JoinWindows() {
    Ref<KAdsPopup> self(this);
    // The window list keeps this test, so it goes through the reference and answers false once the
    // popup is gone.
    KWindows::Join(this, kWindowName, [self] { return self && self->gameObject()->activeInHierarchy(); });
}

void KAdsPopup::OnEnable() {
    Ref<KAdsPopup> self(this);
    // The click stream is shared by the kit's buttons, hence the check of the action name. Ending
    // the link on disable keeps a reopened popup from handling one click twice.
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            KAdsPopup* p = self.Get();
            if (!p) return;
            if (c.first == kYesAction)
                p->BtnYes();
            else if (c.first == kNoAction)
                p->BtnNo();
        })
        .AddUntilDisabled(this);
}

void KAdsPopup::Update() {
    if (Engine::Current().Input().BackKeyDown()) Close();
}

// The restore sits here rather than in Close, so a disable from elsewhere also frees the clock.
void KAdsPopup::OnDisable() {
    State().isOpen = false;
    // Only what this opening saved goes back; a close without an opening keeps the scale.
    if (savedScale_) {
        Engine::Current().SetTimeScale(tempTimeScale);
        savedScale_ = false;
    }
    if (GameObject* o = gameObject()) o->SetActive(false);
}

void KAdsPopup::Close() {
    if (GameObject* o = gameObject()) o->SetActive(false);
}

void KAdsPopup::BtnYes() {
    KSound::Click();
    if (typePopup == kBuyKind) {
        Grant();
        return;
    }
    // Read once, so one answer governs both ad checks and the final branch.
    const bool test = TestMode();
    if (!test && Ads::MarletController::isRewardLoaded()) {
        ShowPrimary();
        return;
    }
    if (!test && Host::AdsFallback().IsReady(kPlacement)) {
        ShowFallback();
        return;
    }
    Close();
    if (!test) {
        Log::Info("Ads: no rewarded video for the offer popup");
        KToast::Show(LanguageController::GetString(kFailedCode), "");
        return;
    }
    KToast::Show(kTestToast, "");
    // The toast says the reward was given: so it is.
    Grant();
}

void KAdsPopup::BtnNo() {
    KSound::ClickBack();
    Close();
}

void KAdsPopup::ShowPrimary() {
    PopupState& st = State();
    Ref<KAdsPopup> self(this);
    // Both links must exist before ShowReward is called. Finished makes the first one grant, which
    // closes the popup; Skipped passes it by and the second closes. Failed uses up both without
    // effect, and another yes subscribes afresh.
    getResult.First()
        .Subscribe([](const Ads::ShowResult& r) {
            if (r == Ads::ShowResult::Finished) Grant();
        })
        .AddTo(st.disPopup);
    getResult.First()
        .Subscribe([self](const Ads::ShowResult& r) {
            if (r != Ads::ShowResult::Skipped) return;
            if (KAdsPopup* p = self.Get()) p->Close();
        })
        .AddTo(st.disPopup);
    Ads::MarletController::ShowReward([self](Ads::ShowResult r) {
        if (KAdsPopup* p = self.Get()) p->getResult.OnNext(r);
    });
}

void KAdsPopup::ShowFallback() {
    PopupState& st = State();
    fallbackResult.First()
        .Subscribe([](const AdShowResult& r) {
            if (r == AdShowResult::Finished) Grant();
        })
        .AddTo(st.disPopup);
    // The service may call back on a thread of its own: the result is handed to the main
    // thread's next frame and finds the popup there only if it still lives.
    Ref<KAdsPopup> self(this);
    // The poster is obtained here, before the show, and not inside a callback that may run on
    // another thread; the reference is likewise resolved only in the posted step.
    Host::AdsFallback().Show(kPlacement, [post = rx::detail::MainThreadPoster(), self](AdShowResult r) {
        post([self, r] {
            if (KAdsPopup* p = self.Get()) p->fallbackResult.OnNext(r);
        });
    });
}
