/*
 * Turns the back key and two button clicks into changes of isShow, while StopTimeAndSaveOnShow
 * ties the game time and the save to that property. No method here touches the time itself.
 */
#include "screens/ExitScreen.h"

#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "platform/engine/Engine.h"
#include "platform/rx/MessageBus.h"
#include "services/KSound.h"
#include "screens/WindowSave.h"
#include "uikit/KButton.h"

ExitScreen* ExitScreen::Inst() { return FindInstance<ExitScreen>(); }

void ExitScreen::Rx() {
    StopTimeAndSaveOnShow(this);
    Ref<ExitScreen> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            if (c.first == kContinueAction)
                self->BtnContinue();
            else if (c.first == kExitAction)
                self->BtnExit();
        })
        .AddTo(this);
}

void ExitScreen::Update() {
    if (Engine::Current().Input().BackKeyDown()) isShow.SetValue(!isShow.Value());
}

void ExitScreen::BtnContinue() {
    KSound::Click();
    // Setting the property is enough: the subscription made in Rx lets time run again and saves.
    isShow.SetValue(false);
}

void ExitScreen::BtnExit() {
    KSound::Click();
    // Stored before the engine is asked to stop: nothing of the running game waits for
    // the quit to be saved.
    PostWindowSave(this);
    Engine::Current().RequestQuit();
}
