// The base of the interactive widgets (button, toggle, slider, input field): the
// interactable switch, and the colour tint of a target graphic that follows the widget's
// state — normal, highlighted (pointer over it), pressed, disabled. The tint fades over
// fadeDuration seconds of unscaled time (the widgets keep working while the game's time
// stands still).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/CopiedRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

enum class Transition { None, ColorTint };

class Selectable : public Component, public IPointerEnter, public IPointerExit, public IPointerDown, public IPointerUp {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the graphic on the widget's own object
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    // Its own switch and every alpha group above it.
    bool IsInteractable() const;
    SelectionState CurrentState() const;
    Graphic* TargetGraphic() const;
    Color StateColor(SelectionState s) const;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    bool isPointerInside_ = false;
    bool isPointerDown_ = false;

private:
    void ApplyTint(bool instant);

    SelectionState shownState_ = SelectionState::Normal;
    Color fadeFrom_;
    Color fadeTo_;
    float fadeElapsed_ = 0;
    void StepTint();
    bool fading_ = false;
    CopiedRef<Graphic> copiedTarget_;
};
