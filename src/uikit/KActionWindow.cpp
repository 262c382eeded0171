/*
 * Turns matching button clicks into changes of isShow, and each value isShow emits into a time
 * hold or release followed by OnShown. Setting isShow directly has the same effects, without the
 * tap clip.
 */
#include "uikit/KActionWindow.h"

#include <string>

#include "services/KSound.h"
#include "uikit/KButton.h"
#include "uikit/KTimeStop.h"

void KActionWindow::Rx() {
    Ref<KActionWindow> self(this);
    isShow
        .Subscribe([self](const bool& on) {
            if (!self) return;
            KTimeStop::Hold(self.Get(), on);
            self->OnShown(on);
        })
        .AddTo(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            // Only the action name is compared; the button's id is ignored.
            if (c.first == self->openAction_)
                self->BtnOpen();
            else if (c.first == self->closeAction_)
                self->BtnClose();
        })
        .AddTo(this);
}

void KActionWindow::BtnOpen() {
    KSound::Click();
    isShow.SetValue(true);
}

void KActionWindow::BtnClose() {
    KSound::Click();
    isShow.SetValue(false);
}
