/*
 * Builds a window that starts hidden, holding four switch rows, and supplies the shapes of its
 * icons. BuildCardWindow makes the shell and hands back its parts, then SwitchRow is called once
 * per option with a ButtonType, an icon function and labels in two languages. The icon functions
 * are signed distance fields: each takes a point on the unit square and returns a value below zero
 * inside the shape, which is why shapes can be joined, cut and intersected. Tiles serves twice, as
 * the first row's icon and as the window's badge.
 */
#include "scenes/AccessibilityWindow.h"

#include <functional>
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/SpritePainter.h"
#include "scenes/PauseWindowParts.h"
#include "scenes/PauseWindows.h"
#include "scenes/SwitchRows.h"
#include "screens/AccessibilityScreen.h"
#include "uikit/KButtonSwitch.h"

namespace scenes {
namespace {
using namespace pausewindows;
using P = SpritePainter;
using L = PauseWindowsLayout;

constexpr float kCardHeight = 900;
constexpr float kRowWidth = 700;
constexpr float kRowHeight = 145;
constexpr float kBubble = 112;

// The row icons on a unit square (y up).
// Four tiles, each marked differently: shape tells them apart.
float Tiles(Vector2 u) {
    // Larger than the distance from a tile to a point on the unit square, so the first union
    // always replaces it.
    float d = 1;
    for (float x : {0.33f, 0.67f})
        for (float y : {0.33f, 0.67f}) d = P::Union(d, P::Box(u, {x, y}, {0.13f, 0.13f}, 0.03f));
    // With y up, the top left tile gets a dot, the top right a bar, the bottom left a ring and the
    // bottom right a plus.
    d = P::Subtract(d, P::Circle(u, {0.33f, 0.67f}, 0.05f));
    d = P::Subtract(d, P::Box(u, {0.67f, 0.67f}, {0.09f, 0.025f}));
    d = P::Subtract(d, P::Ring(u, {0.33f, 0.33f}, 0.06f, 0.02f));
    return P::Subtract(d,
                       P::Union(P::Box(u, {0.67f, 0.33f}, {0.07f, 0.02f}), P::Box(u, {0.67f, 0.33f}, {0.02f, 0.07f})));
}
// A disc half filled: contrast.
float HalfDisc(Vector2 u) {
    const Vector2 c{0.5f, 0.5f};
    // The term u.x - 0.5 is negative on the left: at x = 0.3 it is -0.2 and the disc stays filled,
    // at x = 0.7 it is 0.2 and just the ring is left.
    return P::Union(P::Ring(u, c, 0.3f, 0.035f), P::Intersect(P::Circle(u, c, 0.3f), u.x - 0.5f));
}
// A wave brought to a stop: reduced motion.
float StillWave(Vector2 u) {
    float d = P::Segment(u, {0.2f, 0.5f}, {0.35f, 0.65f}, 0.04f);
    d = P::Union(d, P::Segment(u, {0.35f, 0.65f}, {0.5f, 0.5f}, 0.04f));
    d = P::Union(d, P::Segment(u, {0.5f, 0.5f}, {0.8f, 0.5f}, 0.04f));
    return P::Union(d, P::Box(u, {0.5f, 0.3f}, {0.3f, 0.03f}));
}
// A small and a large letter T: larger text.
float Letters(Vector2 u) {
    float d = P::Box(u, {0.33f, 0.42f}, {0.11f, 0.03f});
    d = P::Union(d, P::Box(u, {0.33f, 0.31f}, {0.03f, 0.12f}));
    d = P::Union(d, P::Box(u, {0.64f, 0.66f}, {0.17f, 0.04f}));
    // The stem reaches up into its bar so that no gap shows: its top is 0.45 + 0.22 = 0.67, within
    // the bar's 0.62 to 0.70.
    return P::Union(d, P::Box(u, {0.64f, 0.45f}, {0.04f, 0.22f}));
}

// The rows a little smaller than the settings window's: the options' names are longer.
constexpr SwitchRowLook kLook{kRowWidth, kRowHeight, kBubble, 30, 50, 30};
}  // namespace

void BuildAccessibilityWindow() {
    const float h = kCardHeight;
    const int badgeIcon = static_cast<int>(L::kBadge * 0.6f);
    auto [window, card, content] = BuildCardWindow<AccessibilityScreen>(
        "AccessibilityScreen", AccessibilityWindowLayout::kOrder, "accessibility", h,
        PaintedIcon("access-badge", badgeIcon, [](Vector2 u) { return Tiles(u); }), "Accessibility", "Доступность", 70,
        AccessibilityScreen::kCloseAction);

    const float top = h / 2 - 300;
    // 145 + 20 = 165, which puts the rows at y = 150, -15, -180 and -345.
    const float step = kRowHeight + 20;
    SwitchRow(card, "ColorBlindSwitch", top, ButtonType::colorBlind, Tiles, "Colour-blind palette",
              "Палитра для дальтоников", kLook);
    SwitchRow(card, "HighContrastSwitch", top - step, ButtonType::highContrast, HalfDisc, "High contrast",
              "Высокий контраст", kLook);
    SwitchRow(card, "ReducedMotionSwitch", top - 2 * step, ButtonType::reducedMotion, StillWave, "Reduced motion",
              "Меньше движения", kLook);
    SwitchRow(card, "LargerTextSwitch", top - 3 * step, ButtonType::largerText, Letters, "Larger text", "Крупный текст",
              kLook);

    content->SetActive(false);
}
}  // namespace scenes
