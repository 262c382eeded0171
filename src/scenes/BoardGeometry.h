// Where the board's cells are on screen, from the live layout: for scripts that press and
// slide over cells, and for tests that play the board through the real pointer path.
#pragma once

#include <optional>

#include "platform/engine/Math.h"

namespace scenes {

// The screen position (pixels, origin top-left) of the centre of cell (x, y); none when
// no board is loaded or (x, y) is off the board.
std::optional<Vector2> CellScreenPosition(int x, int y);

}  // namespace scenes
