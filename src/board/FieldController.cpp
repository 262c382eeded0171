#include "board/FieldController.h"

#include "platform/engine/Engine.h"

FieldController* FieldController::Inst() { return FindInstance<FieldController>(); }
