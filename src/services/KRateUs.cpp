#include "services/KRateUs.h"

#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/device/LinkPolicy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEventTrigger.h"

std::string KRateUs::StoreLink() const { return LinkPolicy::WithQueryValue(URL, packageName); }

void KRateUs::Show(const Ref<Button>& button, bool on) {
    if (const Button* b = button.Get()) b->gameObject()->SetActive(on);
}

void KRateUs::Awake() {
    for (const Ref<Button>& b : {yesBtn, sendBtn})
        if (Graphic* face = b ? b->TargetGraphic() : nullptr) face->color = mainColor;
    if (GameObject* feedback = feedbackObj.Get()) feedback->SetActive(false);
    Show(yesBtn, false);
    Show(sendBtn, false);
    if (InputField* field = inputField.Get()) field->SetText("");
    for (const Ref<Image>& star : starsImages)
        if (Image* s = star.Get()) s->color = kGrey;
    Rx();
}

void KRateUs::Rx() {
    Ref<KRateUs> self(this);
    for (std::size_t i = 0; i < starsImages.size(); ++i) {
        Image* star = starsImages[i].Get();
        if (star == nullptr) continue;
        const int num = static_cast<int>(i);
        PointerEventTrigger::On(*star->gameObject())
            .Add(PointerEventKind::Down,
                 [self, num](PointerEventData&) {
                     if (self) self->ClickStar(num);
                 })
            .AddTo(this);
    }
    auto onClick = [this, &self](const Ref<Button>& button, auto reaction) {
        if (Button* b = button.Get())
            b->onClick
                .AddListener([self, reaction] {
                    if (self) reaction(*self);
                })
                .AddTo(this);
    };
    onClick(yesBtn, [](KRateUs& r) { r.BtnConfirm(true); });
    onClick(noBtn, [](KRateUs& r) { r.BtnConfirm(false); });
    onClick(backBtn, [](KRateUs& r) { r.BtnBack(); });
    onClick(sendBtn, [](KRateUs& r) { r.BtnSend(); });
    if (Image* background = bacgroundImage.Get()) {
        PointerEventTrigger::On(*background->gameObject())
            .Add(PointerEventKind::Down,
                 [self](PointerEventData&) {
                     if (self) self->DestroyPanel();
                 })
            .AddTo(this);
    }
    if (InputField* field = inputField.Get()) {
        field->onValueChanged
            .AddListener([self](const std::string&) {
                if (self) self->InputEdit();
            })
            .AddTo(this);
    }
}

void KRateUs::ClickStar(int num) {
    selectCountStar = num + 1;
    for (std::size_t i = 0; i < starsImages.size(); ++i)
        if (Image* s = starsImages[i].Get()) s->color = static_cast<int>(i) <= num ? mainColor : kGrey;
    Show(yesBtn, true);
}

void KRateUs::BtnConfirm(bool yes) {
    if (yes)
        Analytics::Send(kEvent, {{"confirm", selectCountStar}});
    else
        Analytics::Send(kEvent, {{"no", 0}});
    if (yes && selectCountStar <= kHighestLowRating) {
        if (GameObject* feedback = feedbackObj.Get()) feedback->SetActive(true);
        return;
    }
    ClosePanel();
    if (yes) {
        Host::GetDevice().OpenLink(StoreLink());
        Host::Store().SetInt(kAnswerKey, selectCountStar);
    } else {
        Host::Store().SetInt(kAnswerKey, 0);
    }
    DestroyPanel();
}

void KRateUs::BtnBack() {
    if (GameObject* feedback = feedbackObj.Get()) feedback->SetActive(false);
}

void KRateUs::InputEdit() {
    const InputField* field = inputField.Get();
    Show(sendBtn, field != nullptr && !field->GetText().empty());
}

void KRateUs::BtnSend() {
    const InputField* field = inputField.Get();
    Analytics::Send(kEvent,
                    {{"feedback_" + std::to_string(selectCountStar), field ? field->GetText() : std::string()}});
    Host::Store().SetInt(kAnswerKey, selectCountStar);
    DestroyPanel();
}

void KRateUs::ClosePanel() {
    if (GameObject* o = gameObject()) o->SetActive(false);
}

void KRateUs::DestroyPanel() {
    if (GameObject* o = gameObject()) Destroy(o);
}
