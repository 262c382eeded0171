#include "scenes/BoardStarter.h"

#include "board/Field.h"
#include "board/FieldController.h"

namespace scenes {

void BoardStarter::Start() {
    Field* field = Field::Inst();
    FieldController* controller = FieldController::Inst();
    if (!field || !controller) return;
    field->Init();
    controller->DeSelectedBlocks();
    controller->SetFigure(0, 0);
    controller->SetFigure(1, 0);
    controller->Rx();
}

}  // namespace scenes
