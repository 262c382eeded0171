/*
 * Links three pointer events on the image to three position properties, passing each event's
 * screen point through Convert. OnEnable settles the image first, because both the trigger and
 * Convert depend on it.
 */
#include "uikit/KTouchPad.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectTransform.h"

KTouchPad* KTouchPad::Inst() { return FindInstance<KTouchPad>(); }

Vector2 KTouchPad::Convert(Vector2 screenPoint) const {
    const Image* img = image.Get();
    if (!img) return {};
    const GameObject& o = *img->gameObject();
    const Vector2 local = RectTransform::ScreenToLocal(o, screenPoint);
    return isGlobalPosition ? RectTransform::LocalToWorld(o, local) : local;
}

void KTouchPad::OnEnable() {
    if (!image) image = GetComponent<Image>();
    Image* img = image.Get();
    if (!img) {
        Log::Warning("KTouchPad on \"" + gameObject()->name + "\": no image to take touches from");
        return;
    }
    // The links stay with this image's object. Another image set while the pad is enabled is used
    // by Convert at once, but its touches count only after the next enabling.
    PointerEventTrigger& trigger = PointerEventTrigger::On(*img->gameObject());
    Ref<KTouchPad> self(this);
    trigger
        .Add(PointerEventKind::Down,
             [self](PointerEventData& e) {
                 if (KTouchPad* pad = self.Get()) pad->downPos.SetValueAndForceNotify(pad->Convert(e.position));
             })
        .AddUntilDisabled(this);
    trigger
        .Add(PointerEventKind::Drag,
             [self](PointerEventData& e) {
                 // dragPos keeps the last gesture's end, so a drag that begins at that same point
                 // does not notify until it moves.
                 if (KTouchPad* pad = self.Get()) pad->dragPos.SetValue(pad->Convert(e.position));
             })
        .AddUntilDisabled(this);
    trigger
        .Add(PointerEventKind::Up,
             [self](PointerEventData& e) {
                 if (KTouchPad* pad = self.Get()) pad->upPos.SetValueAndForceNotify(pad->Convert(e.position));
             })
        .AddUntilDisabled(this);
}
