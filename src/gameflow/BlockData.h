// One block of the board as the progress record keeps it: its grid position (column posX
// from the left, row posY from the bottom).
#pragma once

#include <cstdint>

struct BlockData {
    std::int32_t posX = 0;
    std::int32_t posY = 0;

    BlockData() = default;
    BlockData(std::int32_t posX, std::int32_t posY);

    bool operator==(const BlockData&) const = default;
};
