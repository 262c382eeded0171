// Where a desktop window is, and where a remembered place opens on the displays there are
// now. Plain values and a pure function: the window backend applies them, the program keeps
// them between runs.
#pragma once

#include <vector>

// A rectangle of the desktop, in screen units (a display's usable area, a window's frame).
struct DesktopRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DesktopRect&) const = default;
};

// Where a window is: its position and size while windowed (kept while it is fullscreen,
// so leaving fullscreen goes back there), and whether it is fullscreen.
struct WindowPlacement {
    DesktopRect windowed;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

struct FittedPlacement {
    WindowPlacement placement;
    bool moved = false;  // it was on no display and now sits on the primary one
};

// Where `wanted` opens on these displays (the primary one first): where it is when the
// top edge of its frame (where a title bar is grabbed) lies on a display, else centred on
// the primary display. Its sides are kept within [minSide, the size of the display it
// opens on], and a frame shrunk to fit stays on its display. With no display known it is
// taken as it is (sides at least minSide).
FittedPlacement FitToDisplays(const WindowPlacement& wanted, const std::vector<DesktopRect>& displays, int minSide);
