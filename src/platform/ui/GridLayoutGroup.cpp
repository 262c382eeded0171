/*
 * Turns the constraint into a column count, derives the rows from it, aligns the resulting block
 * as a whole and then writes each child's cell through SetChildAlongAxis. The children's own sizes
 * are not read; each child is given cellSize.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

void GridLayoutGroup::SetLayout(GameObject& self, Vector2 size) {
    const std::vector<GameObject*> children = LayoutChildren(self);
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount: columns = std::max(1, constraintCount); break;
        case Constraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounding up keeps within the asked rows but may use fewer: 5 children in 4 rows give
            // 2 columns, hence 3 rows.
            columns = (n + rows - 1) / rows;
            break;
        }
        case Constraint::Flexible: {
            const float inner = size.x - padding.Horizontal();
            // A row has one gap fewer than cells, so one spacing is added before dividing: 320
            // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3.
            const float step = cellSize.x + spacing.x;
            // The small margin keeps an exact fit from losing a column to rounding.
            columns = step > 0 ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)) : n;
            columns = std::max(1, columns);
            break;
        }
    }
    // Unused columns must not widen the block, or alignment would be off.
    columns = std::min(columns, n);
    const int rows = (n + columns - 1) / columns;
    const float requiredX = columns * cellSize.x + (columns - 1) * spacing.x;
    const float requiredY = rows * cellSize.y + (rows - 1) * spacing.y;
    const float startX = StartOffset(0, size.x, requiredX);
    const float startY = StartOffset(1, size.y, requiredY);
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, startX + col * (cellSize.x + spacing.x),
                          cellSize.x);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, startY + row * (cellSize.y + spacing.y),
                          cellSize.y);
    }
}
