// A screen-overlay canvas: the root of a UI tree that is drawn over the window. Canvases
// are drawn by sorting layer, then order, then hierarchy order. A canvas below another
// canvas is part of that one's tree unless it overrides the sorting.
//
// Every canvas takes pointer events unless its object carries a GraphicRaycaster that is
// disabled (an overlay switches its raycaster on only while it must swallow touches).
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/UiClone.h"

class Canvas : public Component {
public:
    int sortingLayerID = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;  // for a canvas inside another canvas

    bool IsRootCanvas() const;
    // Drawn as a canvas of its own (a root, or a nested one that overrides the sorting).
    bool SortsItself() const { return overrideSorting || IsRootCanvas(); }
    // False when a disabled GraphicRaycaster sits on the canvas object.
    bool ReceivesRaycasts() const;

    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
