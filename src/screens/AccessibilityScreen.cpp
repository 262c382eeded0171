#include "screens/AccessibilityScreen.h"

#include "platform/engine/Engine.h"
#include "services/KSound.h"
#include "uikit/KButton.h"
#include "uikit/KTimeStop.h"

AccessibilityScreen* AccessibilityScreen::Inst() { return FindInstance<AccessibilityScreen>(); }

void AccessibilityScreen::Rx() {
    Ref<AccessibilityScreen> self(this);
    isShow
        .Subscribe([self](const bool& on) {
            if (self) KTimeStop::Hold(self.Get(), on);
        })
        .AddTo(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            if (c.first == kOpenAction)
                self->BtnOpen();
            else if (c.first == kCloseAction)
                self->BtnClose();
        })
        .AddTo(this);
}

void AccessibilityScreen::BtnOpen() {
    KSound::Click();
    isShow.SetValue(true);
}

void AccessibilityScreen::BtnClose() {
    KSound::Click();
    isShow.SetValue(false);
}
