/*
 * Reports each canvas's awakening, enabling, disabling and destruction to the UI system, and
 * answers whether the canvas is a root and whether it takes pointer events.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

// False as well while the component has no game object.
bool Canvas::IsRootCanvas() const { return gameObject() && RectTransform::IsRootCanvas(*gameObject()); }

bool Canvas::ReceivesRaycasts() const {
    const auto* r = GetComponent<GraphicRaycaster>();
    return r == nullptr || r->enabled();
}

void Canvas::Awake() {
    gameObject()->isRect = true;
    UiSystem::Get().CanvasesChanged();  // the first canvas of a run sets up layout, events and drawing
}

void Canvas::OnEnable() { UiSystem::Get().CanvasesChanged(); }
void Canvas::OnDisable() { UiSystem::Get().CanvasesChanged(); }
void Canvas::OnDestroy() { UiSystem::Get().CanvasesChanged(); }
