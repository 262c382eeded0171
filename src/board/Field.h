// The board grid: builds the xSize x ySize cells once per game scene inside the board
// area and maps grid positions to cells. Row 0 is the bottom row, column 0 the left one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefab.h"

class Cell;
class GameObject;

class Field : public Component {
public:
    static Field* Inst();

    Ref<GameObject> fieldRect;  // the board area; its size enters the layout
    Ref<GameObject> cellPath;   // parent of the cells, its origin at the board area's centre
    PrefabRef cellTemplate;     // one cell: a Cell, an image, a rectangle
    std::int32_t xSize = 10;
    std::int32_t ySize = 10;
    Vector2 sizeCell;
    Vector2 spaceCell;
    Vector2 paddingCell;  // taken off the board area's size before the grid is centred

    std::vector<std::vector<Ref<Cell>>> cells;  // [y][x]
    std::vector<Ref<Cell>> cellList;            // row 0 first, x ascending within a row

    // Creates the cells. The grid is centred in the board area exactly when
    // width - paddingCell.x = (xSize + 1) * spaceCell.x + xSize * sizeCell.x (the same for
    // the height): a gap, then cell and gap in turn.
    void Init();
    // Null off the board.
    Cell* GetCellToPos(Vector2Int pos) const;
};
