// The accessibility window: a slate card under a badge, four switch rows (the colour-blind
// palette with patterns, high contrast, reduced motion, larger text) in the settings
// window's look, and a round close button; modal, in both languages, above the settings.
#pragma once

namespace scenes {
struct AccessibilityWindowLayout {
    static constexpr int kOrder = 26;  // over the settings window it is opened from
};
void BuildAccessibilityWindow();
}  // namespace scenes
