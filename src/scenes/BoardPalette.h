// The board's colours: a calm slate board, sea-green blocks, a warm glow for the trace.
#pragma once

#include "platform/engine/Math.h"

struct BoardPalette {
    static constexpr Color frame = Color::Rgb(0x273649);              // the board under the cells
    static constexpr Color emptyCell = Color::Rgb(0x34475D);          // an empty cell
    static constexpr Color block = Color::Rgb(0x4FB3A4);              // a placed block
    static constexpr Color traceGlow = Color::Rgb(0xF6C86A, 0.55f);   // the glow of a traced cell
    static constexpr Color traceBlock = Color::Rgb(0xF9D98C, 0.92f);  // the block picture of a traced cell
    static constexpr Color particle = Color::Rgb(0x7FD6C8);           // the squares of a removal
    static constexpr Color previewPanel = Color::Rgb(0x273649);
    static constexpr Color previewSlot = Color::Rgb(0x30425A);  // the faint 4 x 4 grid of a preview
    static constexpr Color previewBlock = Color::Rgb(0x4FB3A4);
    // The boost buttons: a slate face a shade lighter than the board, a faint ring, a warm
    // count badge (the armed and idle icon colours come from the settings asset).
    static constexpr Color boostFace = Color::Rgb(0x2E4157);
    static constexpr Color boostRing = Color::Rgb(0x4A6280, 0.6f);
    static constexpr Color boostBadge = Color::Rgb(0xF6C86A);
    static constexpr Color boostBadgeText = Color::Rgb(0x1E2A3A);
    // The keyboard's rings (the cell cursor, the focus around a control): a bright warm line
    // over a dark one, so they show on an empty cell, a placed block and a trace marker alike.
    static constexpr Color keyRing = Color::Rgb(0xFFF1C2);
    static constexpr Color keyRingShade = Color::Rgb(0x0B121B, 0.9f);
    // The combo label: warm cream over a dark drop shadow.
    static constexpr Color comboText = Color::Rgb(0xFBE3A1);
    static constexpr Color comboShadow = Color::Rgb(0x0E1620, 0.7f);
};
