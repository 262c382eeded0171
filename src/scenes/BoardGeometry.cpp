/*
 * Asks the live Field for a cell at the moment of the call, so a caller should ask again after the
 * layout changes.
 */
#include "scenes/BoardGeometry.h"

#include "board/Cell.h"
#include "board/Field.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace scenes {

std::optional<Vector2> CellScreenPosition(int x, int y) {
    Field* field = Field::Inst();
    if (!field) return std::nullopt;
    Cell* cell = field->GetCellToPos({x, y});
    if (!cell || !cell->rect) return std::nullopt;
    return RectTransform::ScreenCenter(*cell->rect);
}

}  // namespace scenes
