// The game's colours, in one place so every scene keeps the same calm look.
#pragma once

#include "platform/engine/Math.h"

struct Palette {
    static constexpr Color background = Color::Rgb(0x1E2A3A);  // deep blue-slate
    static constexpr Color title = Color::Rgb(0xF4EEDC);       // warm off-white
};
