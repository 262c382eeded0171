#include "board/Cell.h"

#include "board/FieldController.h"
#include "board/Singletons.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"

void Cell::Awake() {
    Image* img = image.Get();
    if (!img) return;
    // The image may sit on another object that outlives the cell: the listeners go with the cell.
    PointerEventTrigger& t = PointerEventTrigger::On(*img->gameObject());
    // Entering counts only with the pointer held: a mouse passing over the board with no
    // button down traces nothing.
    t.Add(PointerEventKind::Enter, [this](PointerEventData& e) {
         if (e.held) Publish(kCodeEnter);
     }).AddTo(this);
    t.Add(PointerEventKind::Down, [this](PointerEventData&) { Publish(kCodePress); }).AddTo(this);
    t.Add(PointerEventKind::Exit, [this](PointerEventData&) { Publish(kCodeLeave); }).AddTo(this);
    t.Add(PointerEventKind::Up, [this](PointerEventData&) { Publish(kCodeLeave); }).AddTo(this);
}

void Cell::Publish(int code) {
    if (FieldController* field = NeedInst<FieldController>("a cell's pointer event"))
        field->inputEvent.OnNext({Ref<Cell>(this), code});
}
