#include "ads/KAdsReward.h"

#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/rx/Group.h"
#include "screens/LanguageController.h"
#include "services/KSound.h"
#include "uikit/KToast.h"

namespace {
// What lives for the engine run: the grant stream and the waiting request's links.
struct RewardState {
    rx::Subject<KAdsReward::Reward> eventReward;
    rx::Group disReward;
};

RewardState& State() { return Engine::Current().State<RewardState>(); }

void Publish(bool granted, const std::string& name) { State().eventReward.OnNext({granted, name}); }
}  // namespace

KAdsReward* KAdsReward::Inst() { return FindInstance<KAdsReward>(); }

rx::Observable<KAdsReward::Reward> KAdsReward::eventReward() { return State().eventReward.AsObservable(); }

void KAdsReward::Awake() {
    eventReward()
        .Subscribe([](const Reward& r) {
            Analytics::Send(kAnalyticsEvent, {{kAnalyticsKey, r.second + "_" + (r.first ? "True" : "False")}});
        })
        .AddTo(this);  // ends with the component: a scene loaded again reports once
}

void KAdsReward::BtnShowReward(const std::string& nameReward) {
    KSound::Click();
    State().disReward.Clear();
    if (!isTestMode && Ads::MarletController::isRewardLoaded()) {
        ShowPrimary(nameReward);
        return;
    }
    if (Host::AdsFallback().IsReady(kPlacement)) {
        if (isTestMode)
            GrantForTest(nameReward);
        else
            ShowFallback(nameReward);
        return;
    }
    if (isTestMode) {
        GrantForTest(nameReward);
        return;
    }
    Log::Info("Ads: no rewarded video to show for \"" + nameReward + "\"");
    KToast::Show(LanguageController::GetString(kFailedCode), "");
}

void KAdsReward::ShowPrimary(const std::string& nameReward) {
    RewardState& st = State();
    getResult.First()
        .Subscribe([nameReward](const Ads::ShowResult& r) {
            if (r == Ads::ShowResult::Finished) Publish(true, nameReward);
            if (r == Ads::ShowResult::Skipped) Publish(false, nameReward);
        })
        .AddTo(st.disReward);
    Ref<KAdsReward> self = this;
    Ads::MarletController::ShowReward([self](Ads::ShowResult r) {
        if (KAdsReward* c = self.Get()) c->getResult.OnNext(r);
    });
}

void KAdsReward::ShowFallback(const std::string& nameReward) {
    RewardState& st = State();
    fallbackResult.First()
        .Subscribe([nameReward](const AdShowResult& r) {
            if (r == AdShowResult::Finished) Publish(true, nameReward);
        })
        .AddTo(st.disReward);
    // The service may call back on a thread of its own: the result is handed to the main
    // thread's next frame and finds this component there only if it still lives.
    Ref<KAdsReward> self = this;
    Host::AdsFallback().Show(kPlacement, [post = rx::detail::MainThreadPoster(), self](AdShowResult r) {
        post([self, r] {
            if (KAdsReward* c = self.Get()) c->fallbackResult.OnNext(r);
        });
    });
}

void KAdsReward::GrantForTest(const std::string& nameReward) {
    KToast::Show(kTestToast, "");
    getResult.OnNext(Ads::ShowResult::Finished);  // nothing waits for it: the primary path is not taken
    Publish(true, nameReward);
}
