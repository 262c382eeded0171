/*
 * Fits a remembered window frame to the current displays: the sides are raised to the minimum, a
 * display is chosen by the frame's top strip, then size and position are limited to that display.
 */
#include "platform/render/sdl/WindowPlacement.h"

#include <algorithm>

namespace {
// The part of a frame a player grabs to move it: its top edge, the height of a title bar.
constexpr int kGrabHeight = 32;
constexpr int kGrabWidth = 64;

bool Overlap(const DesktopRect& a, const DesktopRect& b, int minWidth, int minHeight) {
    const int w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w >= minWidth && h >= minHeight;
}
}  // namespace

FittedPlacement FitToDisplays(const WindowPlacement& wanted, const std::vector<DesktopRect>& displays, int minSide) {
    FittedPlacement out{wanted, false};
    DesktopRect& w = out.placement.windowed;
    w.width = std::max(w.width, minSide);
    w.height = std::max(w.height, minSide);
    if (displays.empty()) return out;
    const DesktopRect grab{w.x, w.y, w.width, std::min(w.height, kGrabHeight)};
    const auto home = std::find_if(displays.begin(), displays.end(), [&](const DesktopRect& d) {
        // The strip's full height must lie on one display, but only 64 units of its width.
        return Overlap(grab, d, std::min(w.width, kGrabWidth), grab.height);
    });
    const DesktopRect& on = home != displays.end() ? *home : displays.front();
    // std::clamp needs its lower bound no higher than the upper, so a display 100 wide lowers a
    // minSide of 120 to 100.
    w.width = std::clamp(w.width, std::min(minSide, on.width), on.width);
    w.height = std::clamp(w.height, std::min(minSide, on.height), on.height);
    if (home == displays.end()) {
        out.moved = true;
        w.x = on.x + (on.width - w.width) / 2;
        w.y = on.y + (on.height - w.height) / 2;
    } else {
        // For example, a frame 800 wide at x = 1500 on a 1920-wide display starting at 0 moves to
        // 1120.
        w.x = std::clamp(w.x, on.x, on.x + on.width - w.width);
        w.y = std::clamp(w.y, on.y, on.y + on.height - w.height);
    }
    return out;
}
