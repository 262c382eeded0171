// The Russian text of a label laid out in a scene. The scene gives the label (the Text on
// the same object) its English text and this component its Russian one; on a device whose
// language is Russian the label takes text_ru, with every "[enter]" made a line break.
// It acts once, when it wakes (the object is first active): a later change of the device's
// language leaves the label as it is, and on any other language it touches nothing.
// A LocalizeText without a Text on its object says so in the log and does nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

class LocalizeText : public Component {
public:
    static constexpr std::string_view kLineBreak = "[enter]";

    std::string text_ru;

    // text with every "[enter]" replaced by "\n".
    static std::string WithLineBreaks(std::string_view text);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<LocalizeText>(*this); }

protected:
    void Awake() override;
};
