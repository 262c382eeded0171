#include "screens/WindowSave.h"

#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Component.h"
#include "platform/rx/MessageBus.h"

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
