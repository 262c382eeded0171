// The preview of one offered figure under the board: four block pictures that slide into
// the shape of the slot's figure whenever the slot changes. They are never hidden or
// made anew; a new shape starts new slides from wherever the blocks are. The figure sits
// on a 4 x 4 grid from its lower-left corner, as its matrix does.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

class GameObject;
class GridLayoutGroup;
class KThemed;

class FigureField : public Component {
public:
    std::vector<Ref<GameObject>> figureBlocks;  // four entries
    // Read only for its cell size and spacing (leave it disabled, or it would place the
    // blocks itself).
    Ref<GridLayoutGroup> gridGroup;
    Ref<GameObject> fieldRect;   // the preview area, its origin at its centre
    float timeAnimation = 0.3f;  // a quarter of it with reduced motion
    // The family pattern of each block (the colour-blind look), in the blocks' order.
    std::vector<Ref<KThemed>> patterns;

    void SetFigure(const int (&m)[4][4]);
    // The family (catalogue id / 100) whose pattern the blocks show; 0: none.
    void SetFamily(int family);
    // Slides block num to the place of matrix cell (x, y).
    void BlockAnimation(int num, int y, int x);

private:
    std::vector<Tween> slides_;
};
