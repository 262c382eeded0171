#include "screens/TapToContinue.h"

#include "gameflow/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "uikit/KOverlayPanel.h"
#include "uikit/KWindows.h"

TapToContinue* TapToContinue::Inst() { return FindInstance<TapToContinue>(); }

TapToContinue::TapToContinue(const TapToContinue& other)
    : Component(other), mainObj(other.mainObj), panelTrans(other.panelTrans), fadeImage(other.fadeImage),
      canvasGroup(other.canvasGroup), timeA(other.timeA) {
    need.SetOwner(this);
}

void TapToContinue::Awake() {
    Ref<TapToContinue> self(this);
    KWindows::Join(this, kWindowName, [self] {
        const GameObject* content = self ? self->mainObj.Get() : nullptr;
        return content != nullptr && content->activeInHierarchy();
    });
}

void TapToContinue::Show() { kit::ShowOverlay(Parts(), Motion(), need); }

void TapToContinue::Hide() { kit::HideOverlay(Parts(), Motion(), need); }

kit::OverlayParts TapToContinue::Parts() const { return {mainObj, panelTrans, fadeImage, canvasGroup}; }

kit::OverlayMotion TapToContinue::Motion() const { return {timeA, kTweenId, false}; }

void TapToContinue::BtnClickScreen() {
    GameManager* gm = need(GameManager::Inst(), "the game manager");
    if (gm == nullptr) return;
    gm->isTapToContinue.SetValue(false);
    gm->isGameOn.SetValue(true);
}
