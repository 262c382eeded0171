/*
 * Checks the three required objects before the first call, so a missing one leaves nothing half
 * started. The boosts are optional: without a BoostController the board still starts, and only
 * their own Init is skipped.
 */
#include "scenes/BoardStarter.h"

#include "board/BoostController.h"
#include "board/Field.h"
#include "board/FieldController.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Log.h"

namespace scenes {

void BoardStarter::Start() {
    ProgressManager* progress = ProgressManager::Inst();
    Field* field = Field::Inst();
    FieldController* controller = FieldController::Inst();
    BoostController* boosts = BoostController::Inst();
    if (!progress || !field || !controller) {
        Log::Error("The Game scene has no progress record, grid or board controller: the board is not started");
        return;
    }
    progress->Init();
    field->Init();
    controller->SetStart();
    controller->Rx();
    if (boosts) boosts->Init();
}

}  // namespace scenes
