#include "board/FieldController.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <string>

#include "board/BlockSelected.h"
#include "board/Field.h"
#include "board/FigureController.h"
#include "board/FigureField.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/rx/Frame.h"
#include "services/KLab.h"
#include "services/KSound.h"
#include "uikit/KButton.h"

namespace {
// Mouse button 0 or the first finger.
const PointerState* PrimaryPointer() {
    for (const PointerState& p : Engine::Current().Input().Pointers())
        if (p.id == 0) return &p;
    return nullptr;
}

int IdOf(const Figure* f) { return f ? f->id : 0; }
}  // namespace

FieldController* FieldController::Inst() { return FindInstance<FieldController>(); }

// --- the block store

Block* FieldController::SpawnBlock(Cell* cell) {
    GameObject* obj = Instantiate(*blockTemplate, blockPath.Get());
    obj->transform.localScale = Vector3::One();
    obj->transform.localPosition = {};
    obj->transform.localEulerAngles = {};
    Block* block = obj->GetComponent<Block>();
    block->SetPosCell(cell, 0);
    blocks.emplace_back(block);
    return block;
}

Block* FieldController::GetBlockToPos(Vector2Int pos) const {
    for (const Ref<Block>& ref : blocks)
        if (Block* b = ref.Get(); b && b->pos == pos) return b;
    return nullptr;
}

void FieldController::RemoveBlock(Block* block) {
    const Ref<Block> ref(block);
    std::erase(blocks, ref);
    block->DestroyBlock(true);
}

void FieldController::ClearCellsWithoutBlock() {
    Field* field = Field::Inst();
    if (!field) return;
    for (const Ref<Cell>& ref : field->cellList) {
        Cell* cell = ref.Get();
        if (!cell) continue;
        cell->isFilled = std::any_of(blocks.begin(), blocks.end(), [cell](const Ref<Block>& b) {
            return b && b->pos == cell->pos;
        });
        cell->block = nullptr;
    }
}

void FieldController::ClearBlocks() {
    for (const Ref<Block>& ref : blocks)
        if (Block* b = ref.Get()) b->DestroyBlock(false);
    blocks.clear();
    ClearCellsWithoutBlock();
}

// --- tracing

void FieldController::Rx() {
    inputEvent.Subscribe([this](const CellEvent& e) { SelectedBlock(e); }).AddTo(this);
    rx::EveryLateUpdate().Subscribe([this](const rx::Unit&) { TrackPress(); }).AddTo(this);
    isPress.Skip(1)
        .Subscribe([this](const bool& held) {
            if (!held) SpawnRemoveMove();
        })
        .AddTo(this);
    KButton::onClick()
        .Where([](const KButton::Click& c) { return c.first == "boost_1" || c.first == "boost_2"; })
        .Subscribe([this](const KButton::Click&) { DeSelectedBlocks(); })
        .AddTo(this);
}

// After every update of the frame, so the cell events of a frame come before a release
// seen in it. A press and a release within one frame make true, then false.
void FieldController::TrackPress() {
    const PointerState* p = PrimaryPointer();
    if (!p) return;
    if (p->downThisFrame) isPress.SetValue(true);
    if (p->upThisFrame) isPress.SetValue(false);
}

void FieldController::SelectedBlock(const CellEvent& e) {
    if (boostNum.Value() != 0 || e.second <= 0) return;
    Cell* cell = e.first.Get();
    if (!cell) return;
    BlockSelected* free = GetBlockSelected();
    assert(free && "the board has no trace markers");
    if (cell->isFilled) return;
    for (const Ref<BlockSelected>& m : blockSelectedList)
        if (m && m->pos == cell->pos) return;

    free->SetPos(cell->pos, cell->gameObject()->WorldPosition());
    MoveUpBlockSelected(free);
    PlaySoundPiano();
    for (const Ref<BlockSelected>& ref : blockSelectedList) {
        BlockSelected* m = ref.Get();
        if (!m) continue;
        const float dx = static_cast<float>(m->pos.x - free->pos.x);
        const float dy = static_cast<float>(m->pos.y - free->pos.y);
        if (std::sqrt(dx * dx + dy * dy) > 4.0f) m->SetPos(BlockSelected::kOffBoard);
    }
}

BlockSelected* FieldController::GetBlockSelected() const {
    for (const Ref<BlockSelected>& m : blockSelectedList)
        if (m && !m->isShow.Value()) return m.Get();
    return blockSelectedList.empty() ? nullptr : blockSelectedList.back().Get();
}

void FieldController::MoveUpBlockSelected(BlockSelected* blckSel) {
    const Ref<BlockSelected> ref(blckSel);
    std::erase(blockSelectedList, ref);
    blockSelectedList.insert(blockSelectedList.begin(), ref);
}

void FieldController::DeSelectedBlocks() {
    for (const Ref<BlockSelected>& m : blockSelectedList)
        if (m) m->SetPos(BlockSelected::kOffBoard);
}

const Figure* FieldController::FindFigureForSelectedBlocks() const {
    if (blockSelectedList.empty()) return nullptr;
    for (const Ref<BlockSelected>& m : blockSelectedList)
        if (!m || !m->isShow.Value()) return nullptr;
    const Vector2Int offset = TraceOffset();
    for (const Figure& f : FigureController::figures) {
        bool match = true;
        for (int y = 0; y < 4 && match; ++y)
            for (int x = 0; x < 4 && match; ++x) {
                if (f.m[y][x] != 1) continue;
                match = std::any_of(blockSelectedList.begin(), blockSelectedList.end(), [&](const Ref<BlockSelected>& m) {
                    return m->pos.x - offset.x == x && m->pos.y - offset.y == y;
                });
            }
        if (match) return &f;
    }
    return nullptr;
}

Vector2Int FieldController::TraceOffset() const {
    Vector2Int offset{INT_MAX, INT_MAX};
    for (const Ref<BlockSelected>& m : blockSelectedList) {
        if (!m) continue;
        offset.x = std::min(offset.x, m->pos.x);
        offset.y = std::min(offset.y, m->pos.y);
    }
    return offset;
}

void FieldController::PlaySoundPiano() {
    const int last = lastSoundNum;
    const bool up = KLab::Rbool(0.5f);
    const int step = Random::Range(1, 4);
    int n;
    if (up) {
        n = last > 6 ? last - step : last + step;
    } else {
        const int base = last >= 7 ? last - step : last;
        n = base <= 1 ? base + step : base - step;
    }
    lastSoundNum = std::clamp(n, 1, 7);
    KSound::Play("5/" + std::to_string(lastSoundNum), false, true, true, pianoMixerGroup);
}

void FieldController::SpawnRemoveMove() {
    const Figure* figure = FindFigureForSelectedBlocks();
    if (!figure) return;
    const Vector2Int at = TraceOffset();
    Log::Info("figure " + std::to_string(figure->id) + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
              ")");
}

// --- the figures on offer

void FieldController::SetFigure(int num, int id) {
    assert((num == 0 || num == 1) && "there are two slots");
    const std::vector<std::int32_t> exceptions{IdOf(haveFigures[0]), IdOf(haveFigures[1])};
    const Figure* figure = FigureController::GetRandomFigure(exceptions);
    if (id != 0) {
        // Ids come from the catalogue or the stored record; a damaged record keeps the draw.
        if (const Figure* given = FigureController::GetFigureForID(id))
            figure = given;
        else
            Log::Warning("Figure id " + std::to_string(id) + " is not in the catalogue: slot " + std::to_string(num) +
                         " gets a random figure");
    }
    const auto slot = static_cast<std::size_t>(num);
    haveFigures[slot] = figure;
    if (slot < figureFields.size() && figureFields[slot]) figureFields[slot]->SetFigure(figure->m);
}
