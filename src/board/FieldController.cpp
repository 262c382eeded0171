/*
 * Turns a trace over empty cells into a placed figure and resolves the move. Cell events set the
 * markers; the release of the primary pointer, seen by TrackPress, runs SpawnRemoveMove, which
 * matches the trace with the figures on offer, places blocks, removes full lines, closes the gaps
 * and saves. The block list is what counts: Cell::isFilled is recomputed from it once blocks have
 * gone or moved, and the line search and fit test read that flag. BoostController calls the same
 * steps, so their order matters there too.
 */
#include "board/FieldController.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <string>

#include "board/Actions.h"
#include "board/BlockSelected.h"
#include "board/Field.h"
#include "board/FigureController.h"
#include "board/FigureField.h"
#include "board/Singletons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/rx/Frame.h"
#include "gameflow/GameManager.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/ProgressManager.h"
#include "platform/device/Device.h"
#include "platform/host/Host.h"
#include "platform/rx/MessageBus.h"
#include "platform/store/KeyValueStore.h"
#include "services/KLab.h"
#include "services/KPreferences.h"
#include "services/KSound.h"
#include "uikit/KButton.h"

namespace {
// Mouse button 0 or the first finger.
const PointerState* PrimaryPointer() {
    for (const PointerState& p : Engine::Current().Input().Pointers())
        if (p.id == 0) return &p;
    return nullptr;
}

// An empty slot counts as id 0, which SetFigure in turn reads as a request for a random figure.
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
    // Places the block without a slide and marks the cell filled, so a line search in the same
    // move already sees it.
    block->SetPosCell(cell, 0);
    blocks.emplace_back(block);
    return block;
}

// Compares the blocks' own positions rather than reading Cell::block, which ClearCellsWithoutBlock
// empties on every cell. During a slide the result is the target position, since pos changes at
// once.
Block* FieldController::GetBlockToPos(Vector2Int pos) const {
    for (const Ref<Block>& ref : blocks)
        if (Block* b = ref.Get(); b && b->pos == pos) return b;
    return nullptr;
}

void FieldController::RemoveBlock(Block* block) {
    const Ref<Block> ref(block);
    // Erasing shifts the list, so this must not be called from a loop over blocks; RemoveModBlocks
    // collects its blocks first.
    std::erase(blocks, ref);
    block->DestroyBlock(true);
}

void FieldController::ClearCellsWithoutBlock() {
    Field* field = NeedInst<Field>("the occupancy recompute");
    if (!field) return;
    // The blocks' cells marked once (a move runs this), not searched for every cell.
    constexpr int kSide = 16;
    // One flag per position, at index y * 16 + x: a block at (3, 2) sets flag 35. A board of up to
    // 16 x 16 is covered; positions beyond that are searched for one by one below.
    std::array<bool, kSide * kSide> filled{};
    const auto onGrid = [](Vector2Int p) { return p.x >= 0 && p.x < kSide && p.y >= 0 && p.y < kSide; };
    bool offGrid = false;
    for (const Ref<Block>& ref : blocks) {
        const Block* b = ref.Get();
        if (!b) continue;
        if (onGrid(b->pos))
            filled[static_cast<std::size_t>(b->pos.y * kSide + b->pos.x)] = true;
        else
            offGrid = true;
    }
    for (const Ref<Cell>& ref : field->cellList) {
        Cell* cell = ref.Get();
        if (!cell) continue;
        const Vector2Int at = cell->pos;
        cell->isFilled = onGrid(at) ? filled[static_cast<std::size_t>(at.y * kSide + at.x)]
                                    : offGrid &&
                std::any_of(blocks.begin(), blocks.end(), [at](const Ref<Block>& b) { return b && b->pos == at; });
        // The link is dropped even for occupied cells, so it holds only from a placement to the
        // next recompute.
        cell->block = nullptr;
    }
}

void FieldController::ClearBlocks() {
    // Destroys without the removal effect and leaves the list alone until the loop is over.
    for (const Ref<Block>& ref : blocks)
        if (Block* b = ref.Get()) b->DestroyBlock(false);
    blocks.clear();
    ClearCellsWithoutBlock();
}

// --- tracing

void FieldController::Rx() {
    inputEvent.Subscribe([this](const CellEvent& e) { SelectedBlock(e); }).AddTo(this);
    rx::EveryLateUpdate().Subscribe([this](const rx::Unit&) { TrackPress(); }).AddTo(this);
    // A subscription first delivers the current value; without the skip, the initial false would
    // resolve a move during set-up.
    isPress.Skip(1)
        .Subscribe([this](const bool& held) {
            if (!held) SpawnRemoveMove();
        })
        .AddTo(this);
    // An unfinished trace stays on the board after a release, so tapping a boost button has to
    // clear it.
    KButton::onClick()
        .Where([](const KButton::Click& c) { return actions::BoostOf(c.first) != 0; })
        .Subscribe([this](const KButton::Click&) { DeSelectedBlocks(); })
        .AddTo(this);
}

// After every update of the frame, so the cell events of a frame come before a release
// seen in it. A press and a release within one frame make true, then false.
void FieldController::TrackPress() {
    const PointerState* p = PrimaryPointer();
    // With no primary pointer in the list, isPress keeps its last value.
    if (!p) return;
    if (p->downThisFrame) isPress.SetValue(true);
    if (p->upThisFrame) isPress.SetValue(false);
}

void FieldController::SelectedBlock(const CellEvent& e) {
    // With a boost armed the press belongs to BoostController::DownBlock. Codes of 0 are leaves
    // and releases, which do not extend a trace.
    if (boostNum.Value() != 0 || e.second <= 0) return;
    Cell* cell = e.first.Get();
    if (!cell) return;
    // Chosen before the cell is tested, but nothing is changed until the cell proves to be empty
    // and unmarked.
    BlockSelected* free = GetBlockSelected();
    assert(free && "the board has no trace markers");
    if (cell->isFilled) return;
    for (const Ref<BlockSelected>& m : blockSelectedList)
        if (m && m->pos == cell->pos) return;

    free->SetPos(cell->pos, cell->gameObject()->WorldPosition());
    // Keeps the list ordered from newest to oldest, which GetBlockSelected relies on when it
    // reuses the last marker.
    MoveUpBlockSelected(free);
    PlaySoundPiano();
    for (const Ref<BlockSelected>& ref : blockSelectedList) {
        BlockSelected* m = ref.Get();
        if (!m) continue;
        const float dx = static_cast<float>(m->pos.x - free->pos.x);
        const float dy = static_cast<float>(m->pos.y - free->pos.y);
        // Drops markers too far from the new one: from (0, 0), a marker at (0, 4) is at distance 4
        // and stays, one at (3, 3) is at about 4.24 and goes.
        if (std::sqrt(dx * dx + dy * dy) > 4.0f) m->SetPos(BlockSelected::kOffBoard);
    }
}

BlockSelected* FieldController::GetBlockSelected() const {
    for (const Ref<BlockSelected>& m : blockSelectedList)
        if (m && !m->isShow.Value()) return m.Get();
    // With all markers showing, the one at the back is the oldest, so a longer trace drags its
    // tail along.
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

// Needs every marker showing. The trace is moved to the origin and compared with the catalogue:
// markers at (5, 2), (6, 2), (7, 2) and (7, 3) have offset (5, 2) and become (0, 0), (1, 0), (2,
// 0) and (2, 1). A figure's cells must therefore start at row 0 and column 0 of its matrix, or no
// trace can match it.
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
                // Tests that each cell of the figure has a marker, not the reverse, so the match
                // is exact only for figures with as many cells as there are markers.
                match =
                    std::any_of(blockSelectedList.begin(), blockSelectedList.end(), [&](const Ref<BlockSelected>& m) {
                        return m->pos.x - offset.x == x && m->pos.y - offset.y == y;
                    });
            }
        if (match) return &f;
    }
    return nullptr;
}

// The minimum is taken for each axis on its own, so the result may be a position without a marker.
// A hidden marker would pull it to -1; the caller rules that out first.
Vector2Int FieldController::TraceOffset() const {
    Vector2Int offset{INT_MAX, INT_MAX};
    for (const Ref<BlockSelected>& m : blockSelectedList) {
        if (!m) continue;
        offset.x = std::min(offset.x, m->pos.x);
        offset.y = std::min(offset.y, m->pos.y);
    }
    return offset;
}

// Walks randomly from the last note, turning back near the ends. With a step of 2, going up from 5
// gives 7; going down from 7 first lowers the base to 5 and then gives 3; going down from 1 gives
// 3.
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
    // A step can still overshoot either end, so the note is held within 1 and kPianoNotes.
    lastSoundNum = std::clamp(n, 1, clips::kPianoNotes);
    KSound::Play(clips::PianoNote(lastSoundNum), {.mixerGroup = pianoMixerGroup});
}

// --- the figures on offer

void FieldController::SetFigure(int num, int id) {
    assert((num == 0 || num == 1) && "there are two slots");
    const std::vector<std::int32_t> exceptions{IdOf(haveFigures[0]), IdOf(haveFigures[1])};
    // Drawn before id is looked at, so an unknown id has a figure to fall back on. The exceptions
    // include the figure this slot is about to give up.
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
    // The slot's figure is already set by now; a missing view only means that it isn't drawn.
    if (slot < figureFields.size() && figureFields[slot]) {
        figureFields[slot]->SetFigure(figure->m);
        figureFields[slot]->SetFamily(figure->id / 100);
    }
}

// --- set-up and restore

int FieldController::RecordFigure(int i) {
    ProgressManager* pm = NeedInst<ProgressManager>("reading a figure of the record");
    // A missing entry reads as 0, and SetFigure then deals a random figure.
    if (!pm || i < 0 || i >= pm->ds.idFigures.Count()) return 0;
    return pm->ds.idFigures[i];
}

void FieldController::SetStart() {
    haveFigures = {&FigureController::Placeholder(), &FigureController::Placeholder()};
    DeSelectedBlocks();
    ProgressManager* pm = NeedInst<ProgressManager>("setting the board up");
    if (!pm) return;
    const DataSave& ds = pm->ds;
    const int count = ds.idFigures.Count();
    // A saved move leaves the figure it used in entry 2. A list shorter than three entries
    // comes from an older layout that had no such entry: its board is restored all the same.
    bool restore = count >= 3 ? ds.idFigures[2] != 0 : count > 0 && ds.blocksCurrent.Count() > 0;
    if (count > 0 && count < 3)
        Log::Warning("The progress record lists " + std::to_string(count) +
                     " figures instead of three: the board is restored without the last move's figure");
    // Both placeholders are replaced by a random deal first. On a restore the record's ids then
    // take over, and an id of 0 draws again.
    SetFigure(0, 0);
    SetFigure(1, 0);
    if (restore) {
        SetFigure(0, RecordFigure(0));
        SetFigure(1, RecordFigure(1));
        LoadBlocks();
    } else {
        // Nothing of the record is shown: its current board is the empty one on screen, so
        // a board it held without a saved move (one set up but never played, as the
        // tutorial's) never becomes the "before" of the next move.
        pm->SaveBlocks();
    }
    if (!restore && ds.isBackMoveNow) {
        const int slot = ds.lastPastNumFigures;
        if (slot == 0 || slot == 1)
            SetFigure(slot, RecordFigure(2));
        else
            Log::Warning("The progress record names slot " + std::to_string(slot) +
                         " for its last move: the dealt figures stay");
    }
}

void FieldController::LoadBlocks() {
    ProgressManager* pm = NeedInst<ProgressManager>("restoring the saved blocks");
    Field* field = NeedInst<Field>("restoring the saved blocks");
    if (!pm || !field) return;
    // Nothing is cleared here, so the board should be empty beforehand: a block already on a cell
    // wins over the saved one. Restored blocks keep family 0.
    const auto& saved = pm->ds.blocksCurrent;
    for (int i = 0; i < saved.Count(); ++i) {
        const BlockData& b = saved[i];
        const Vector2Int pos{b.posX, b.posY};
        Cell* cell = field->GetCellToPos(pos);
        // A damaged record must not put a block off the board or two on one cell.
        if (!cell) {
            Log::Warning("A saved block at (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) +
                         ") is off the board: left out");
            continue;
        }
        // Blocks spawned earlier in this loop are found too, so the first of two entries for one
        // cell is kept.
        if (GetBlockToPos(pos)) {
            Log::Warning("Two saved blocks at (" + std::to_string(pos.x) + ", " + std::to_string(pos.y) +
                         "): the second is left out");
            continue;
        }
        SpawnBlock(cell);
    }
}

void FieldController::Init() {
    // The board is set up before input is listened to. Rx must run once only, as a second set of
    // subscriptions would handle each release twice.
    SetStart();
    Rx();
}

// --- move resolution

void FieldController::Vibrate(int milliseconds) {
    if (KPreferences::vibrationEnabled().Value()) Host::GetDevice().Vibrate(milliseconds);
}

void FieldController::SpawnRemoveMove() {
    ProgressManager* pm = NeedInst<ProgressManager>("resolving a move");
    if (!pm) return;
    const GameManager* gm = NeedInst<GameManager>("the free-figure switch");
    // In free-figure mode the trace is not compared with the offer, and both slots keep their
    // figures.
    if (!(gm && gm->isFreeFigure)) {
        const Figure* figure = FindFigureForSelectedBlocks();
        // Returns with the markers still up, so the next press can carry on with the trace.
        if (!figure) return;
        if (IdOf(haveFigures[0]) != figure->id && IdOf(haveFigures[1]) != figure->id) return;
        // If both slots offer the same figure, slot 0 is the one used.
        const int slot = IdOf(haveFigures[0]) == figure->id ? 0 : 1;
        // Read before SetFigure below puts the next figure into the slot.
        pm->idUseFigure = IdOf(haveFigures[static_cast<std::size_t>(slot)]);
        // After an undo the undone move's deal comes back, so an undo never rerolls a figure.
        SetFigure(slot, pm->ds.isBackMoveNow ? RecordFigure(2) : 0);
        pm->ds.lastPastNumFigures = slot;
    }
    // The order of these four steps matters: placing fills the cells the line search reads, the
    // search marks and gathers shifts, and marked blocks must be gone before the others slide into
    // their places. The last step also recomputes occupancy for the lose check.
    SpawnBlocks();
    FindLineBlockRemove();
    RemoveModBlocks();
    MoveModBlocks();
    // The record, the statistics and whatever the lose check stores land in one commit,
    // made before the move returns. A file that fails is logged by the store once per
    // outage, and the values stay for the session.
    static_cast<void>(Host::Store().Group([&] {
        pm->SaveMove();
        moveResolved.OnNext({MoveResolved::Kind::Figure, linesFound, blocksRemoved});
        CheckLose();
    }));
    PlaySoundPiano();
    Vibrate(kMoveVibrationMs);
}

void FieldController::SpawnBlocks() {
    // A single hidden marker means an incomplete trace, and nothing is placed or scored.
    for (const Ref<BlockSelected>& m : blockSelectedList)
        if (!m || !m->isShow.Value()) return;
    Field* field = NeedInst<Field>("placing a figure");
    if (!field) return;
    // Looked up while the markers still show; after DeSelectedBlocks there would be no trace to
    // match. A free shape outside the catalogue gives null and family 0.
    const Figure* placed = FindFigureForSelectedBlocks();
    for (const Ref<BlockSelected>& m : blockSelectedList)
        if (Cell* cell = field->GetCellToPos(m->pos)) SpawnBlock(cell)->SetFamily(placed ? placed->id / 100 : 0);
    DeSelectedBlocks();
    if (ProgressManager* pm = NeedInst<ProgressManager>("scoring a figure")) {
        // Called before this figure's points and any removal points are added, so it sees the
        // score from before the move.
        pm->SaveLastScore();
        pm->AddScore(kPointsPerFigure);
    }
    rx::MessageBus::Default().Publish(MsgBase::Create(this, KShareData::MSG_TUTORIAL_ADD_FIGURE, true));
}

void FieldController::FindLineBlockRemove() {
    Field* field = NeedInst<Field>("finding full lines");
    if (!field) return;
    const int w = field->xSize, h = field->ySize;
    assert(w % 2 == 0 && h % 2 == 0 && "the board splits into two halves each way");
    // Fullness is read before anything is marked or shifted, so every full line of the
    // board is found in this one pass.
    std::vector<bool> fullRow(static_cast<std::size_t>(h)), fullColumn(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        bool full = true;
        for (int x = 0; x < w && full; ++x) full = field->GetCellToPos({x, y})->isFilled;
        fullRow[static_cast<std::size_t>(y)] = full;
    }
    for (int x = 0; x < w; ++x) {
        bool full = true;
        for (int y = 0; y < h && full; ++y) full = field->GetCellToPos({x, y})->isFilled;
        fullColumn[static_cast<std::size_t>(x)] = full;
    }
    // A row and a column crossing each other count as two lines, though the shared block is
    // removed once: on a 10 x 10 board that is 2 lines and 19 blocks.
    linesFound = static_cast<int>(std::count(fullRow.begin(), fullRow.end(), true) +
                                  std::count(fullColumn.begin(), fullColumn.end(), true));
    // The rows between a removed row and the middle close the gap: the lower half moves
    // up, the upper half down (the removed row is gone before any shift is carried out).
    for (int r = 0; r < h / 2; ++r) {
        if (!fullRow[static_cast<std::size_t>(r)]) continue;
        ModRemoveHorizontLine(r);
        for (int q = 0; q < r; ++q) ModMoveHorizontLine(q, {0, +1});
    }
    for (int r = h / 2; r < h; ++r) {
        if (!fullRow[static_cast<std::size_t>(r)]) continue;
        ModRemoveHorizontLine(r);
        // Starts at the removed row itself; the shift given to its blocks has no effect, because
        // they are destroyed before shifts are carried out. With row 7 full, row 8 ends on 7 and
        // row 9 on 8.
        for (int q = r; q < h; ++q) ModMoveHorizontLine(q, {0, -1});
    }
    // Columns work the same way along x. A block's x shift depends only on its column and its y
    // shift only on its row, so two remaining blocks can't end on one cell.
    for (int c = 0; c < w / 2; ++c) {
        if (!fullColumn[static_cast<std::size_t>(c)]) continue;
        ModRemoveVerticalLine(c);
        for (int q = 0; q < c; ++q) ModMoveVerticalLine(q, {+1, 0});
    }
    for (int c = w / 2; c < w; ++c) {
        if (!fullColumn[static_cast<std::size_t>(c)]) continue;
        ModRemoveVerticalLine(c);
        for (int q = c; q < w; ++q) ModMoveVerticalLine(q, {-1, 0});
    }
}

void FieldController::ModRemoveHorizontLine(int num) {
    const Field* field = NeedInst<Field>("marking a row");
    // Marking a block that a crossing line has already marked changes nothing, so it is removed
    // and counted once.
    for (int x = 0; field && x < field->xSize; ++x)
        if (Block* b = GetBlockToPos({x, num})) b->isModRemove = true;
}

void FieldController::ModRemoveVerticalLine(int num) {
    const Field* field = NeedInst<Field>("marking a column");
    for (int y = 0; field && y < field->ySize; ++y)
        if (Block* b = GetBlockToPos({num, y})) b->isModRemove = true;
}

void FieldController::ModMoveHorizontLine(int num, Vector2Int move) {
    const Field* field = NeedInst<Field>("shifting a row");
    for (int x = 0; field && x < field->xSize; ++x)
        if (Block* b = GetBlockToPos({x, num})) b->SetModMoveStep(move);
}

void FieldController::ModMoveVerticalLine(int num, Vector2Int move) {
    const Field* field = NeedInst<Field>("shifting a column");
    for (int y = 0; field && y < field->ySize; ++y)
        if (Block* b = GetBlockToPos({num, y})) b->SetModMoveStep(move);
}

// The upper bound of each step is included: one line of 10 gives 10 points, 19 blocks of a
// crossing row and column give 30, and four rows of 10 give 80. A single block gives nothing.
int FieldController::PointsForRemoved(int removed) {
    if (removed < 2) return 0;
    if (removed <= 10) return 10;
    if (removed <= 20) return 30;
    if (removed <= 30) return 50;
    if (removed <= 40) return 80;
    if (removed <= 50) return 120;
    return 150;
}

void FieldController::RemoveModBlocks() {
    // Collected first because RemoveBlock erases from the list being read here.
    std::vector<Block*> marked;
    for (const Ref<Block>& ref : blocks)
        if (Block* b = ref.Get(); b && b->isModRemove) marked.push_back(b);
    for (Block* b : marked) RemoveBlock(b);
    const int n = static_cast<int>(marked.size());
    // Set before the early return, so a move without full lines reports 0 rather than the previous
    // move's count.
    blocksRemoved = n;
    if (n < 2) return;
    if (ProgressManager* pm = NeedInst<ProgressManager>("scoring removed blocks")) pm->AddScore(PointsForRemoved(n));
    KSound::Play(clips::kBlocksDelete);
    Vibrate(kRemoveVibrationMs);
}

void FieldController::MoveModBlocks() {
    // Each slide marks its target filled but leaves the old cell marked as well, so the flags are
    // right again only after the recompute that follows.
    for (const Ref<Block>& ref : blocks)
        if (Block* b = ref.Get()) b->MoveOnModStep();
    ClearCellsWithoutBlock();
}

// Needs up-to-date occupancy, so it comes after MoveModBlocks. One figure that fits is enough to
// go on; an empty slot counts as fitting.
void FieldController::CheckLose() {
    if (IsHavePlaceForFigure(haveFigures[0]) || IsHavePlaceForFigure(haveFigures[1])) return;
    rx::MessageBus::Default().Publish(MsgBase::Create(this, KShareData::MSG_LOSE_GAME, true));
}

bool FieldController::IsHavePlaceForFigure(const Figure* figure) const {
    if (!figure) return true;
    // The figure's extent limits the places tried: a flat bar of four has sx = 4 and sy = 1, which
    // leaves 7 x 10 places on a 10 x 10 board. A matrix without cells fits at once.
    int sx = 0, sy = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (figure->m[y][x] == 1) {
                sx = std::max(sx, x + 1);
                sy = std::max(sy, y + 1);
            }
    const Field* field = NeedInst<Field>("the fit test");
    if (!field) return true;  // nothing to test against: no lose declared
    const int w = field->xSize, h = field->ySize;
    for (int oy = 0; oy <= h - sy; ++oy)
        for (int ox = 0; ox <= w - sx; ++ox) {
            bool fits = true;
            // Staying within the extent keeps the lookups on the board, where GetCellToPos gives a
            // cell. The figure is tried only as its matrix stands, without turning it.
            for (int y = 0; y < sy && fits; ++y)
                for (int x = 0; x < sx && fits; ++x)
                    if (figure->m[y][x] == 1) fits = !field->GetCellToPos({ox + x, oy + y})->isFilled;
            if (fits) return true;
        }
    return false;
}

// Gives a move that uses no figure the same bookkeeping as one that does, with slot 0 standing for
// the used figure. It sets lastScore from the current score, so where it is called decides which
// points count as part of the move.
void FieldController::PrepareSlotZeroMove() {
    ProgressManager* pm = NeedInst<ProgressManager>("preparing a boost move");
    if (!pm) return;
    pm->idUseFigure = IdOf(haveFigures[0]);
    // After an undo, entry 2 supplies the figure, as in SpawnRemoveMove; otherwise slot 0 keeps
    // the recorded one.
    int id = pm->ds.isBackMoveNow ? RecordFigure(2) : RecordFigure(0);
    // Before the first saved move the record names no figure: slot 0 keeps the one it shows
    // rather than being dealt anew by a move that does not use it.
    if (id == 0) id = IdOf(haveFigures[0]);
    SetFigure(0, id);
    pm->ds.lastPastNumFigures = 0;
    pm->ds.lastScore = pm->ds.score;
}

void FieldController::ClearBlocksAround() {
    ProgressManager* pm = NeedInst<ProgressManager>("clearing the border");
    const Field* field = NeedInst<Field>("clearing the border");
    if (!pm || !field) return;
    const int w = field->xSize, h = field->ySize;
    for (const Ref<Block>& ref : blocks) {
        Block* b = ref.Get();
        if (!b) continue;
        const Vector2Int p = b->pos;
        // Marks a border three cells wide: on a 10 x 10 board only columns and rows 3 to 6 keep
        // their blocks.
        if (p.x < 3 || p.y < 3 || p.x >= w - 3 || p.y >= h - 3) b->isModRemove = true;
    }
    // No shifts were gathered, so the remaining blocks stay where they are and a recompute of
    // occupancy is enough.
    RemoveModBlocks();
    ClearCellsWithoutBlock();
    DeSelectedBlocks();
    // Called after the removal has scored, so lastScore already includes those points; in a boost
    // move it comes first.
    PrepareSlotZeroMove();
    // Saved twice: the cleared board is then both the current and the previous one, so
    // an undo cannot bring the cleared blocks back.
    pm->SaveMove();
    pm->SaveMove();
}
