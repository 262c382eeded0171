// A one-line text input. A press on it gives it the focus; typed text arrives as the
// engine's Text input events while it has the focus. A Text event "\b" deletes the last
// character (the platform layer sends backspace that way); "\n" or "\r" ends the edit.
// The focus also ends when the pointer goes down anywhere else, or the field is disabled;
// onEndEdit then tells the final text. The shown text is never read as markup.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClone.h"
#include "platform/ui/UiEvent.h"

class InputField : public Selectable {
public:
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty and the field has no focus
    int characterLimit = 0;    // in characters (code points); 0: no limit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    InputField() = default;
    InputField(const InputField& other);

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view s);  // cut to the limit; notifies when it changed
    void SetTextWithoutNotify(std::string_view s);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();    // take the focus
    void DeactivateInputField();  // end the edit (onEndEdit)

    // Typed text for the focused field (the event system calls this).
    void ProcessTextInput(std::string_view typed);

    void OnPointerDown(PointerEventData& e) override;
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }

private:
    friend class EventSystem;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void UpdateDisplay();
    bool Assign(std::string s);  // true when the text changed
    void FocusChanged(bool on);  // from the event system

    std::string text_;
    bool focused_ = false;
    CopiedRef<Text> copiedText_;
    CopiedRef<Graphic> copiedPlaceholder_;
};
