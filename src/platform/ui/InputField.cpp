/*
 * Holds the text as UTF-8, measures it in code points and mirrors it into the text component and
 * placeholder. Both setters go through Assign and then UpdateDisplay. Typed input is edited in a
 * local copy and committed once by SetText. Taking or ending the focus is a request to the event
 * system, whose answer arrives in FocusChanged; there the display is refreshed and the end of an
 * edit announced.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace {
// Length of the UTF-8 sequence that starts with this byte (1 for stray bytes).
std::size_t SequenceLength(unsigned char c) {
    // Tested from the highest threshold down, since a lower one would match too: the lead byte
    // 0xE2 must give 3, not 2.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// The first `limit` characters of s, never splitting a character.
std::string CutTo(std::string_view s, int limit) {
    // Zero or a negative limit means no limit.
    if (limit <= 0) return std::string(s);
    std::size_t i = 0;
    for (int n = 0; i < s.size() && n < limit; ++n) i += SequenceLength(static_cast<unsigned char>(s[i]));
    return std::string(s.substr(0, std::min(i, s.size())));
}

void PopLastCharacter(std::string& s) {
    if (s.empty()) return;
    // Walks back over continuation bytes to the lead byte, so a two-byte character such as C3 A9
    // goes as a whole.
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}
}  // namespace

// focused_ and both events are left out, so a copy starts without focus or listeners. Awake later
// applies the references recorded here.
InputField::InputField(const InputField& other)
    : Selectable(other), textComponent(other.textComponent), placeholder(other.placeholder),
      characterLimit(other.characterLimit), text_(other.text_) {
    copiedText_.Record(other, other.textComponent);
    copiedPlaceholder_.Record(other, other.placeholder);
}

bool InputField::Assign(std::string s) {
    s = CutTo(s, characterLimit);
    // Compared after the cut, so characters beyond the limit do not count as a change.
    if (s == text_) return false;
    text_ = std::move(s);
    return true;
}

void InputField::SetText(std::string_view s) {
    const bool changed = Assign(std::string(s));
    UpdateDisplay();
    // Listeners run after the display is updated and may read either.
    if (changed) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view s) {
    Assign(std::string(s));
    UpdateDisplay();
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UiSystem::Get().Events().SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (focused_) UiSystem::Get().Events().SetFocus(nullptr);
}

void InputField::FocusChanged(bool on) {
    // A repeated call must not raise onEndEdit twice for one edit.
    if (focused_ == on) return;
    focused_ = on;
    UpdateDisplay();
    if (!on) onEndEdit.Invoke(text_);
}

void InputField::ProcessTextInput(std::string_view typed) {
    if (!focused_) return;
    std::string next = text_;
    bool end = false;
    for (std::size_t i = 0; i < typed.size();) {
        const auto c = static_cast<unsigned char>(typed[i]);
        // A sequence cut off at the end of the input is limited to the bytes there are.
        const std::size_t len = std::min(SequenceLength(c), typed.size() - i);
        if (c == '\b') {
            PopLastCharacter(next);
        } else if (c == '\n' || c == '\r') {
            // Whatever follows the line end in this input is dropped; what came before it is still
            // committed below.
            end = true;
            break;
        } else if (c >= 0x20 && c != 0x7F) {
            // A full field skips the character but reads on, so a later backspace makes room: with
            // limit 3, "abc" and the input d, backspace, e give "abe".
            if (characterLimit <= 0 || CodePoints(next) < static_cast<std::size_t>(characterLimit))
                next.append(typed.substr(i, len));
        }
        i += len;
    }
    // Committed before the edit ends, so onEndEdit receives the final text.
    SetText(next);
    if (end) DeactivateInputField();
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void InputField::Awake() {
    Selectable::Awake();
    copiedText_.Apply(*this, textComponent);
    copiedPlaceholder_.Apply(*this, placeholder);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateDisplay();
}

void InputField::Start() {
    Selectable::Start();
    UpdateDisplay();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::UpdateDisplay() {
    if (Text* t = textComponent.Get()) {
        t->richText = false;
        // A bar after the text while it has the focus: where typing goes.
        t->text = focused_ ? text_ + "|" : text_;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}
