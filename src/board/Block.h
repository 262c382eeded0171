// A block placed on the board.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Block : public Component {
public:
    Vector2Int pos;  // grid position: column from the left, row from the bottom
};
