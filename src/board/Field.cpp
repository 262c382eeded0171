/*
 * Instantiates the grid of cells, lays them out around the parent's origin and answers position
 * lookups. Init fills both the [y][x] table and the flat list with the same cells; before it has
 * run, lookups give null.
 */
#include "board/Field.h"

#include "board/Cell.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

Field* Field::Inst() { return FindInstance<Field>(); }

void Field::Init() {
    cells.assign(static_cast<std::size_t>(ySize > 0 ? ySize : 0), {});
    cellList.clear();
    if (xSize <= 0 || ySize <= 0) return;
    for (int y = 0; y < ySize; ++y) {
        cells[static_cast<std::size_t>(y)].resize(static_cast<std::size_t>(xSize));
        for (int x = 0; x < xSize; ++x) {
            GameObject* obj = Instantiate(*cellTemplate, cellPath.Get());
            obj->transform.localScale = Vector3::One();
            obj->transform.localPosition = {};
            obj->transform.localEulerAngles = {};
            Cell* cell = obj->GetComponent<Cell>();
            cell->pos = {x, y};

            const Vector2 area = RectTransform::Size(*fieldRect);
            // Gap and cell alternate from the left edge, measured from the centre. With 10
            // columns, cell 50, gap 4 and a padded width of 544, column 0 lies at 4 + 25 - 272 =
            // -243 and column 9 at 40 + 475 - 272 = 243.
            const float px = spaceCell.x * (x + 1) + sizeCell.x * (x + 0.5f) - (area.x - paddingCell.x) / 2;
            const float py = spaceCell.y * (y + 1) + sizeCell.y * (y + 0.5f) - (area.y - paddingCell.y) / 2;
            GameObject& r = *cell->rect;
            r.transform.localPosition = {px, py, 0};
            RectTransform::SetSize(r, sizeCell);

            cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = cell;
            cellList.emplace_back(cell);
        }
    }
}

Cell* Field::GetCellToPos(Vector2Int pos) const {
    if (pos.x < 0 || pos.y < 0 || pos.x >= xSize || pos.y >= ySize) return nullptr;
    const auto y = static_cast<std::size_t>(pos.y), x = static_cast<std::size_t>(pos.x);
    if (y >= cells.size() || x >= cells[y].size()) return nullptr;  // before Init
    return cells[y][x].Get();
}
