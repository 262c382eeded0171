/*
 * Turns a figure matrix into slide targets, one block per filled cell, measured from the centre of
 * the preview area.
 */
#include "board/FigureField.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "services/Accessibility.h"
#include "uikit/KThemed.h"

void FigureField::SetFamily(int family) {
    for (const Ref<KThemed>& p : patterns)
        if (KThemed* look = p.Get()) look->SetFamily(family);
}

// Blocks are numbered in scan order, bottom row first: for figure 201, block 0 goes to (2, 0) and
// blocks 1 to 3 fill row 1. With fewer than four cells, the remaining blocks get no new slide.
void FigureField::SetFigure(const int (&m)[4][4]) {
    int k = 0;
    for (int y = 0; y < 4 && k <= 3; ++y)
        for (int x = 0; x < 4 && k <= 3; ++x)
            if (m[y][x] == 1) BlockAnimation(k++, y, x);
}

void FigureField::BlockAnimation(int num, int y, int x) {
    const Vector2 sp = gridGroup->spacing;
    const Vector2 cs = gridGroup->cellSize;
    const Vector2 area = RectTransform::Size(*fieldRect);
    // With cells of 100, spacing 10 and an area of 450, columns 0 and 3 land at -165 and 165.
    const Vector3 to{sp.x + cs.x / 2 + cs.x * x + sp.x * x - area.x / 2,
                     sp.y + cs.y / 2 + cs.y * y + sp.y * y - area.y / 2, 0};
    const auto i = static_cast<std::size_t>(num);
    if (slides_.size() < figureBlocks.size()) slides_.resize(figureBlocks.size());
    GameObject* block = figureBlocks.at(i).Get();
    if (!block) return;
    // The newer slide takes over from wherever the block is.
    slides_[i].Kill();
    slides_[i] = Tween::LocalPosition(block, to, timeAnimation * Accessibility::MotionScale());
}
