/*
 * Turns button taps into pad switches: a tap's action name is taken as a pad name, and the pad
 * found is flipped. Taps and SetPadOpen both go through GetPad and then Apply, which writes isOpen
 * and leaves the sliding to the pad. A pad found by searching the scene joins the list that is
 * looked through first.
 */
#include "uikit/KPadController.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "uikit/KButton.h"
#include "uikit/KPad.h"

KPadController* KPadController::Inst() { return FindInstance<KPadController>(); }

void KPadController::Awake() {
    Ref<KPadController> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (KPadController* controller = self.Get()) controller->ClickPad(c.first);
        })
        .AddTo(this);
}

void KPadController::ClickPad(const std::string& name) {
    if (KPad* pad = GetPad(name)) Apply(*pad, !pad->isOpen.Value());
}

void KPadController::SetPadOpen(const std::string& name, bool isOpen) {
    if (KPad* pad = GetPad(name)) Apply(*pad, isOpen);
}

void KPadController::Apply(KPad& pad, bool isOpen) {
    // Subscribers called by SetValue may destroy the pad or set the value back, so both are
    // checked again before the content goes on.
    Ref<KPad> keep(&pad);
    pad.isOpen.SetValue(isOpen);
    KPad* still = keep.Get();
    if (still && still->isOpen.Value())
        if (GameObject* content = still->mainObj.Get()) content->SetActive(true);
}

// Listed pads are matched by the name of their object, searched ones by namePad. A miss returns
// null, on which both callers do nothing.
KPad* KPadController::GetPad(const std::string& name) {
    for (const Ref<KPad>& p : pads) {
        KPad* pad = p.Get();
        if (pad && pad->gameObject()->name == name) return pad;
    }
    for (KPad* pad : Engine::Current().FindAll<KPad>()) {
        if (pad->namePad != name) continue;
        pads.push_back(pad);
        return pad;
    }
    Log::Error("KPad с именем " + name + " не найден!");
    return nullptr;
}

void KPadController::FindAndSetAllPads() {
    for (KPad* pad : Engine::Current().FindAll<KPad>()) {
        // Pads are compared by identity, so a repeated call does not list one twice.
        const bool listed = std::any_of(pads.begin(), pads.end(), [pad](const Ref<KPad>& p) { return p.Get() == pad; });
        if (!listed) pads.push_back(pad);
    }
}
