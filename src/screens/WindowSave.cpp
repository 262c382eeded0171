/*
 * Derives one bool from the progress record and publishes it on the default message bus whenever a
 * window's isShow value emits. With isContinueGame false, a board of 3 blocks gives false and an
 * empty board gives true; with no record at all the answer is true.
 */
#include "screens/WindowSave.h"

#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Component.h"
#include "platform/rx/MessageBus.h"
#include "uikit/KTimeStop.h"
#include "uikit/KWindow.h"

bool WindowSaveContinues() {
    const ProgressManager* progress = ProgressManager::Inst();
    if (progress == nullptr) return true;
    const bool lostOnBoard = !progress->ds.isContinueGame && progress->ds.blocksCurrent.Count() > 0;
    return !lostOnBoard;
}

void PostWindowSave(Component* sender) {
    rx::MessageBus::Default().Publish(
        MsgBase::Create(Ref<Component>(sender), KShareData::MSG_SAVE_GAME, WindowSaveContinues()));
}

void StopTimeAndSaveOnShow(KWindow* window) {
    Ref<KWindow> self(window);
    window->isShow
        .Subscribe([self](const bool& on) {
            if (!self) return;
            KTimeStop::Hold(self.Get(), on);
            PostWindowSave(self.Get());
        })
        .AddTo(window);
}
