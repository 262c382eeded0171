// A window one click-stream action opens and another closes, each with the tap clip, and
// under which game time stands still while it shows (KTimeStop: it stays stopped while
// any other window holds it). A derived window names its two actions and may act on being
// shown or hidden (OnShown, after the time stop).
#pragma once

#include "uikit/KWindow.h"

class KActionWindow : public KWindow {
public:
    void BtnOpen();
    void BtnClose();

protected:
    KActionWindow(const char* openAction, const char* closeAction)
        : openAction_(openAction), closeAction_(closeAction) {}

    void Rx() override;
    virtual void OnShown(bool) {}

private:
    const char* openAction_;
    const char* closeAction_;
};
