/*
 * Swaps a label's text for its Russian string on waking, after a scan that turns line-break
 * markers into real newlines.
 */
#include "screens/LocalizeText.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "screens/LanguageController.h"

std::string LocalizeText::WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // Text without a marker is copied whole in one pass. "a[enter]b" appends "a" and a newline,
    // then resumes at index 8 for "b".
    while (true) {
        const std::size_t at = text.find(kLineBreak, from);
        out.append(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        out.push_back('\n');
        from = at + kLineBreak.size();
    }
}

void LocalizeText::Awake() {
    if (!LanguageController::IsRussian()) return;
    Text* label = gameObject()->GetComponent<Text>();
    if (label == nullptr) {
        Log::Warning("LocalizeText on \"" + gameObject()->name + "\": no text on the object to translate");
        return;
    }
    label->text = WithLineBreaks(text_ru);
}
