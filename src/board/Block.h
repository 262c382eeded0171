// A block placed on the board. It stands on one cell, may carry a shift that line removal
// works out, slides to a new cell with a short tween, and goes with a removal effect.
// Only the board controller's block store creates and removes blocks.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

class Cell;
class KThemed;

class Block : public Component {
public:
    Vector2Int pos;            // grid position: column from the left, row from the bottom
    Vector2Int modMoveStep;    // shift still to be carried out; (0, 0) = none
    Ref<Cell> cellLocation;    // the cell it stands on
    bool isModRemove = false;  // marked for removal in the running resolution
    // The family (catalogue id / 100) of the figure it was placed with, 0 when not known
    // (a block restored from the record or added by a boost): the pattern over it in the
    // colour-blind look. The picture is the template's; a block without one has none.
    int family = 0;
    Ref<KThemed> pattern;
    void SetFamily(int f);

    // Puts the block on `cell`: at once for timeMove <= 0, else sliding there over timeMove
    // seconds. The cell it came from stays marked filled until occupancy is recomputed.
    void SetPosCell(Cell* cell, float timeMove);
    void SetModMoveStep(Vector2Int addMove);
    // Carries out the pending shift (a slide of 0.15 - 0.25 s) and clears it.
    void MoveOnModStep();
    // Takes the block off the board; isGame plays the removal effect where it is now.
    void DestroyBlock(bool isGame);

private:
    Tween move_;
};
