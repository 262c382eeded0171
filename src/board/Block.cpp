/*
 * Moves a board block between cells and removes it, keeping the links between block and cell in
 * step. SetModMoveStep gathers shifts, MoveOnModStep turns the sum into one call of SetPosCell,
 * and DestroyBlock undoes the link from the cell. The cell left behind keeps its filled flag in
 * both cases, so the caller has to recompute occupancy afterwards.
 */
#include "board/Block.h"

#include <cassert>

#include "board/Cell.h"
#include "board/EffectsController.h"
#include "board/Field.h"
#include "board/Singletons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "services/Accessibility.h"
#include "uikit/KThemed.h"

void Block::SetPosCell(Cell* cell, float timeMove) {
    cell->isFilled = true;
    pos = cell->pos;
    // A slide still under way would pull the block back toward its old target.
    move_.Kill();
    const Vector3 target = cell->gameObject()->WorldPosition();
    if (timeMove <= 0)
        gameObject()->SetWorldPosition(target);
    else
        move_ = Tween::WorldPosition(gameObject(), target, timeMove * Accessibility::MotionScale());
    cellLocation = cell;
    cell->block = this;
}

void Block::SetFamily(int f) {
    family = f;
    if (KThemed* look = pattern.Get()) look->SetFamily(f);
}

void Block::SetModMoveStep(Vector2Int addMove) {
    // Adds up instead of replacing: a row shift of (0, 1) and a column shift of (1, 0) become one
    // diagonal slide of (1, 1).
    modMoveStep.x += addMove.x;
    modMoveStep.y += addMove.y;
}

void Block::MoveOnModStep() {
    if (modMoveStep == Vector2Int{}) return;
    Field* field = NeedInst<Field>("a block's shift");
    if (!field) return;
    Cell* target = field->GetCellToPos({pos.x + modMoveStep.x, pos.y + modMoveStep.y});
    assert(target && "line removal shifts blocks toward the centre lines, never off the board");
    // Each block draws its own duration, so the blocks of one row do not move in lockstep.
    SetPosCell(target, 0.2f + Random::Range(-0.05f, 0.05f));
    modMoveStep = {};
}

void Block::DestroyBlock(bool isGame) {
    // Only the link is cut here; isFilled stays true until FieldController::ClearCellsWithoutBlock
    // runs.
    if (Cell* cell = cellLocation.Get()) cell->block = nullptr;
    if (isGame)
        if (EffectsController* effects = NeedInst<EffectsController>("the block removal effect"))
            effects->ShowParticleEffect(gameObject()->WorldPosition());
    Destroy(gameObject());
}
