#include "screens/Pause.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "uikit/KOverlayPanel.h"
#include "uikit/KWindows.h"

Pause* Pause::Inst() { return FindInstance<Pause>(); }

Pause::Pause(const Pause& other)
    : Component(other), mainObj(other.mainObj), panelTrans(other.panelTrans), fadeImage(other.fadeImage),
      canvasGroup(other.canvasGroup), timeA(other.timeA) {
    need.SetOwner(this);
}

void Pause::Awake() {
    Ref<Pause> self(this);
    KWindows::Join(this, kWindowName, [self] { return self && self->Shown(); });
}

bool Pause::Shown() const {
    const GameObject* content = mainObj.Get();
    return content != nullptr && content->activeInHierarchy();
}

void Pause::Show() { kit::ShowOverlay(Parts(), Motion(), need); }

void Pause::Hide() { kit::HideOverlay(Parts(), Motion(), need); }

kit::OverlayParts Pause::Parts() const { return {mainObj, panelTrans, fadeImage, canvasGroup}; }

kit::OverlayMotion Pause::Motion() const { return {timeA, kTweenId, true}; }
