#include "board/Cell.h"

#include "board/FieldController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"

void Cell::Awake() {
    Image* img = image.Get();
    if (!img) return;
    PointerEventTrigger& t = PointerEventTrigger::On(*img->gameObject());
    trigger_ = &t;
    listeners_ = {
        t.Add(PointerEventKind::Enter, [this](PointerEventData&) { Publish(kCodeEnter); }),
        t.Add(PointerEventKind::Down, [this](PointerEventData&) { Publish(kCodePress); }),
        t.Add(PointerEventKind::Exit, [this](PointerEventData&) { Publish(kCodeLeave); }),
        t.Add(PointerEventKind::Up, [this](PointerEventData&) { Publish(kCodeLeave); }),
    };
}

// The image may sit on another object that outlives the cell: the listeners go with the cell.
void Cell::OnDestroy() {
    if (PointerEventTrigger* t = trigger_.Get())
        for (int id : listeners_) t->Remove(id);
    listeners_.clear();
}

void Cell::Publish(int code) {
    if (FieldController* field = FieldController::Inst()) field->inputEvent.OnNext({Ref<Cell>(this), code});
}
