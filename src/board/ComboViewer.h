// The combo label over the board: "COMBO X n" pops in (fading in while it grows from 0.7
// with a small overshoot), holds, and fades out. The label object is this component's
// own; its alpha is that of `alphaGroup` when one is set (so a shadow under the text fades
// with it), else the text's colour alpha. Invisible until Show is called.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class CanvasGroup;
class Text;

class ComboViewer : public Component {
public:
    static constexpr const char* kTweenId = "combo";

    static ComboViewer* Inst();

    Ref<Text> text;
    Ref<CanvasGroup> alphaGroup;  // optional
    float timeShow = 0.3f;
    float timePause = 0.5f;

    void Show(int num);
    static std::string Label(int num) { return "COMBO X " + std::to_string(num); }

    float Alpha() const;
    void SetAlpha(float a);

protected:
    void Awake() override;
};
