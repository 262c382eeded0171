// The board controller: the block store (the blocks on the board, their creation, lookup
// and removal, the occupancy recompute, the wiping of the board), the cell input stream,
// the tracing of figures with the four markers and the piano notes, the recognition of a
// traced figure, the two figures on offer with their previews, the set-up and restore of
// the board, and the resolution of a move: placing, line removal with the survivors
// closing ranks toward the centre lines, scoring, saving and the lose check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/Block.h"
#include "board/Cell.h"
#include "board/Figure.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefab.h"
#include "platform/rx/Property.h"
#include "platform/rx/Subject.h"

class BlockSelected;
class FigureField;
class GameObject;

class FieldController : public Component {
public:
    // A pointer event of a cell: (cell, code) with the codes of Cell.
    using CellEvent = std::pair<Ref<Cell>, std::int32_t>;

    static FieldController* Inst();

    // --- the block store
    PrefabRef blockTemplate;            // one placed block, carrying a Block
    Ref<GameObject> blockPath;          // parent of every block object
    std::vector<Ref<Block>> blocks;     // every block on the board, in placing order
    rx::Subject<CellEvent> inputEvent;  // the cells publish their pointer events here

    // A new block standing on `cell` at once, appended to blocks.
    Block* SpawnBlock(Cell* cell);
    // The first block of the list standing on pos (a linear search).
    Block* GetBlockToPos(Vector2Int pos) const;
    // Takes the block out of the list and off the board, with the removal effect. Its
    // cell stays marked filled until the occupancy recompute.
    void RemoveBlock(Block* block);
    // Every cell is filled exactly when a block of the list stands on it; no cell keeps
    // a block reference.
    void ClearCellsWithoutBlock();
    // Wipes the board, without effects.
    void ClearBlocks();

    // --- tracing
    rx::Property<bool> isPress{false};                  // the primary pointer is held, anywhere on screen
    std::vector<Ref<BlockSelected>> blockSelectedList;  // the markers, most recent first
    rx::Property<std::int32_t> boostNum{0};             // the armed boost; tracing is off while not 0
    std::int32_t lastSoundNum = 3;                      // the last piano note played, 1 ... 7
    std::string pianoMixerGroup;                        // the output group of the piano notes

    // The subscriptions, tied to this component's lifetime (once per game scene): cell
    // input -> SelectedBlock; press tracking after every frame's updates; release ->
    // SpawnRemoveMove; a boost button's click -> DeSelectedBlocks.
    void Rx();
    void SelectedBlock(const CellEvent& e);
    // The first hidden marker; the last (oldest) one when all are shown.
    BlockSelected* GetBlockSelected() const;
    void MoveUpBlockSelected(BlockSelected* blckSel);
    // Hides every marker where it stands.
    void DeSelectedBlocks();
    // The catalogue figure whose cells the four markers cover, translated to their lowest
    // column and row; null unless all four markers are shown and match a figure.
    const Figure* FindFigureForSelectedBlocks() const;
    // The next note of the piano walk: one to three steps up or down from the last, kept
    // within 1 ... 7.
    void PlaySoundPiano();

    // --- set-up and restore
    // Deals both slots and, when the record holds a saved move, restores the saved figures
    // and blocks; right after an undo without one, the undone move's figure comes back.
    void SetStart();
    // A block on every saved position of the record's current board.
    void LoadBlocks();
    // SetStart, then Rx.
    void Init();

    // --- move resolution
    // One resolved move, for whoever keeps count: a placed figure, or a boost used (which
    // may clear lines too). Published after the move was saved and before the lose check.
    struct MoveResolved {
        enum class Kind { Figure, AddBlock, RemoveBlock } kind = Kind::Figure;
        int lines = 0;   // full rows and columns cleared
        int blocks = 0;  // blocks those lines took away
    };
    rx::Subject<MoveResolved> moveResolved;
    // What the last FindLineBlockRemove found and the last RemoveModBlocks took away.
    int linesFound = 0;
    int blocksRemoved = 0;

    // A release of the primary pointer: a traced figure on offer is placed, its slot dealt
    // again, full lines removed and scored, the move saved, the lose check run.
    void SpawnRemoveMove();
    // The four markers become blocks (+4 points); nothing when a marker is hidden.
    void SpawnBlocks();
    // Marks the blocks of every full row and column (judged on occupancy as it stands when
    // the scan starts) and records how far each survivor moves toward the centre lines.
    void FindLineBlockRemove();
    void ModRemoveHorizontLine(int num);
    void ModRemoveVerticalLine(int num);
    // Adds `move` to the pending shift of every block of row (column) num.
    void ModMoveHorizontLine(int num, Vector2Int move);
    void ModMoveVerticalLine(int num, Vector2Int move);
    // Removes every marked block with its effect and scores them (see PointsForRemoved).
    void RemoveModBlocks();
    // Carries out every pending shift, then recomputes occupancy.
    void MoveModBlocks();
    // Posts MSG_LOSE_GAME when neither offered figure fits anywhere.
    void CheckLose();
    // Whether the figure fits somewhere on the board by translation (a figure without
    // cells, or none, fits at once).
    bool IsHavePlaceForFigure(const Figure* figure) const;
    // Takes the three outer rings of the board off (a continue after a loss); the undo
    // record then holds the cleared board on both sides.
    void ClearBlocksAround();
    // The points for `removed` blocks taken off in one go: 0 below 2, then 10, 30, 50, 80,
    // 120 and 150 from 51 on.
    static int PointsForRemoved(int removed);
    static constexpr int kPointsPerFigure = 4;
    static constexpr int kMoveVibrationMs = 25;
    static constexpr int kRemoveVibrationMs = 40;

    // --- the figures on offer
    std::vector<Ref<FigureField>> figureFields;  // the previews, index = slot
    std::array<const Figure*, 2> haveFigures{};  // the figures in slots 0 and 1 (null: none yet)

    // Deals slot num: id 0 draws a figure different from both on offer, any other id
    // puts that catalogue figure there. A random draw is made in either case; an id the
    // catalogue does not know (a damaged record) keeps it, with a warning.
    void SetFigure(int num, int id);

    // Entry i of the record's figure list; 0 (no figure) when the list is shorter, as in
    // records of an older layout.
    static int RecordFigure(int i);
    // Slot 0 dealt again from the record, for moves that use no offered figure (the boosts,
    // the border clearing): the undo record then treats them as a move from slot 0.
    void PrepareSlotZeroMove();

private:
    void TrackPress();
    static void Vibrate(int milliseconds);
    // The lowest column and row of the markers.
    Vector2Int TraceOffset() const;
};
