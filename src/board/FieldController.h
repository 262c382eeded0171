// The board controller: the blocks on the board and the two figures on offer.
#pragma once

#include <array>
#include <vector>

#include "board/Block.h"
#include "board/Figure.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class FieldController : public Component {
public:
    static FieldController* Inst();

    std::vector<Ref<Block>> blocks;              // every block on the board, in placing order
    std::array<const Figure*, 2> haveFigures{};  // the figures in slots 0 and 1 (null: none)
};
