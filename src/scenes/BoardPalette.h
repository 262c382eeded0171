// The board's colours: a calm slate board, sea-green blocks, a warm glow for the trace.
#pragma once

#include "platform/engine/Math.h"

struct BoardPalette {
    static constexpr Color frame = Color::Rgb(0x273649);        // the board under the cells
    static constexpr Color emptyCell = Color::Rgb(0x34475D);    // an empty cell
    static constexpr Color block = Color::Rgb(0x4FB3A4);        // a placed block
    static constexpr Color traceGlow = Color::Rgb(0xF6C86A, 0.55f);   // the glow of a traced cell
    static constexpr Color traceBlock = Color::Rgb(0xF9D98C, 0.92f);  // the block picture of a traced cell
    static constexpr Color particle = Color::Rgb(0x7FD6C8);     // the squares of a removal
    static constexpr Color previewPanel = Color::Rgb(0x273649);
    static constexpr Color previewSlot = Color::Rgb(0x30425A);  // the faint 4 x 4 grid of a preview
    static constexpr Color previewBlock = Color::Rgb(0x4FB3A4);
};
