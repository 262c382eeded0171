/*
 * Runs two separate flows. Each score label polls the progress record every frame, whether or not
 * the window is open. The show flag triggers Show, which plays the entrance and then has the
 * record updated and saved. Restarting only posts a message; the window does not hide itself.
 */
#include "screens/ResultScreen.h"

#include <cstdint>
#include <string>

#include "ads/MarletController.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/ProgressManager.h"
#include "gameflow/Setting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/Frame.h"
#include "platform/rx/MessageBus.h"
#include "platform/tween/Tween.h"
#include "services/Accessibility.h"
#include "services/KSound.h"
#include "uikit/KButton.h"
#include "uikit/KTextValue.h"

namespace {

// Without a Setting, or with one that has no settings, the default of SettingsBase is used, so the
// animation still has a length.
float TimeA() {
    const Setting* s = Setting::Inst();
    return s && s->settings ? s->settings->timeA : SettingsBase{}.timeA;
}

// The record's value, watched once per frame (0 while the scene has no record).
template <class Get> void Follow(KTextValue* label, Get get, Component* owner) {
    // The label is held by Ref and the record is looked up anew each frame, so either may
    // disappear, and a record that turns up later is picked up without subscribing again.
    Ref<KTextValue> l(label);
    rx::EveryValueChanged([get] {
        const ProgressManager* p = ProgressManager::Inst();
        return p ? get(p->ds) : std::int32_t{0};
    })
        .Subscribe([l](const std::int32_t& v) {
            if (l) l->value.SetValue(static_cast<float>(v));
        })
        .AddTo(owner);
}

}  // namespace

ResultScreen* ResultScreen::Inst() { return FindInstance<ResultScreen>(); }

void ResultScreen::Rx() {
    Ref<ResultScreen> self(this);
    isShow
        .Subscribe([self](const bool& on) {
            if (self && on) self->Show();
        })
        .AddTo(this);
    KButton::onClick()
        .Where([](const KButton::Click& c) { return c.first == kRestartAction; })
        .Subscribe([self](const KButton::Click&) {
            if (self) self->BtnRestart();
        })
        .AddTo(this);
    if (KTextValue* score = need(KTextValue::FindText(kScoreLabel), std::string("the label ") + kScoreLabel))
        Follow(
            score, [](const DataSave& ds) { return ds.score; }, this);
    if (KTextValue* best = need(KTextValue::FindText(kBestScoreLabel), std::string("the label ") + kBestScoreLabel))
        Follow(
            best, [](const DataSave& ds) { return ds.bestScore; }, this);
}

void ResultScreen::Show() {
    KSound::Play(kClip, {.loop = false, .unique = true, .destroy = true});
    // Tweens left from an earlier showing are stopped before the items collapse; one still running
    // would write its own scale over the zero set below.
    Tween::Kill(kItemsTweenId);
    // Collapsing comes before the content is switched on, so the items are not seen at full size
    // first.
    for (const Ref<GameObject>& item : animationShowList)
        if (GameObject* o = item.Get()) o->transform.localScale = {0, 0, 1};
    if (GameObject* content = Content()) content->SetActive(true);
    Ads::MarletController::SceneLoading();
    // Reduced motion: the items pop in at a quarter of their pace.
    const float motion = Accessibility::MotionScale();
    const float timeA = TimeA() * motion;
    // The motion factor scales both length and delay. With a step of 0.2 s and a factor of 1, the
    // third item (i = 2) starts at 0.4 s; a factor of 0.25 makes that 0.1 s. An empty entry is
    // skipped but keeps its slot in the timing.
    for (std::size_t i = 0; i < animationShowList.size(); ++i) {
        GameObject* o = animationShowList[i].Get();
        if (o == nullptr) continue;
        Tween::LocalScale(o, {1, 1, 1}, timeA)
            .Ease(Ease::OutBack)
            .Delay(timeStepA * motion * static_cast<float>(i))
            .Id(kItemsTweenId);
    }
    if (ProgressManager* progress = need(ProgressManager::Inst(), "the progress record")) {
        // The record is updated first, so the save that follows includes a new best score.
        progress->TrySetRecord();
        progress->SaveProgress(false);
    }
}

void ResultScreen::BtnRestart() {
    KSound::Click();
    rx::MessageBus::Default().Publish(MsgBase::Create(this, KShareData::MSG_RESTART_GAME, true));
}
