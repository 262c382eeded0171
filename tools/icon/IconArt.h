// The game's icon, drawn in code in the game's own colours: a slate tile holding a 4 x 4
// corner of the board, sea-green blocks set in it and one warm traced cell. Every size is
// drawn from the same shapes (not scaled from one picture), anti-aliased by sampling each
// pixel on a grid, so a 48-pixel icon stays as crisp as the 512-pixel one.
#pragma once

#include <string>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace icon {

// The name every installed copy carries (hicolor/<N>x<N>/apps/<kIconName>.png, the desktop
// entry's Icon=), the game's application id.
inline constexpr const char* kIconName = "io.mirabloc.Puzzle";

// The icon at `size` × `size` pixels (16 to 1024), straight (not premultiplied) RGBA.
RgbaImage Draw(int size);

// What each cell of the 4 x 4 board shows, rows from the top: '.' empty, 'b' a block,
// 't' the traced cell. The tests read it to find where to look.
const std::vector<std::string>& Board();

// The square of cell (column, row) in icon units (0..1 across, y down): x0, y0, x1, y1.
struct Box {
    double x0, y0, x1, y1;
};
Box CellBox(int column, int row);
// The tile under everything, and the board frame on it.
Box TileBox();
Box FrameBox();

}  // namespace icon
