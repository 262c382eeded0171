// The tutorial for a first-time player: the first Game-scene start of an installation
// gets a prepared board instead of the saved or empty one — three nearly full rows whose
// gaps fit exactly the two figures on offer (402 in slot 0, 302 in slot 1) — and hint
// pictures over the board showing where to draw them. Drawing both clears rows 3, 4 and 5.
//
// Init() is the game manager's start step, after the boosts:
//   - "tutorial_show" (an integer in the key-value store) not 0: the hints are hidden, and
//     that is all (a later start, in the same run of the app too, resumes the record);
//   - otherwise: the placed figures are counted (MSG_TUTORIAL_ADD_FIGURE, for this
//     component's lifetime) and the hints go from the second one on; the hints show; the
//     board is wiped, slots 0 and 1 get 402 and 302, the 22 blocks of PreparedBoard() are
//     created (row 5 left to right, then rows 4 and 3); "tutorial_show" = 1 is stored at
//     once — the tutorial counts as shown when it starts, not when it is finished.
//
// The record in memory then describes the prepared board (its current blocks and the two
// figures on offer), so the first move keeps that board as its "before" state and an undo
// of it brings the prepared board back. Nothing is stored for it here: the board reaches
// the store at the next save moment, as any board does. Where and what the player draws is
// not checked: any placed figure counts.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class GameObject;

class TutorialController : public Component {
public:
    static constexpr std::string_view kShownKey = "tutorial_show";
    static constexpr int kFigureSlot0 = 402;
    static constexpr int kFigureSlot1 = 302;
    // Where each offered figure fits the gaps (the lowest column and row of its cells):
    // 402 at (1, 4) fills (1, 4), (2, 4), (3, 4), (2, 5); 302 at (6, 3) fills (6, 3),
    // (7, 3), (6, 4), (6, 5). The hints show these cells.
    static constexpr Vector2Int kOffsetSlot0{1, 4};
    static constexpr Vector2Int kOffsetSlot1{6, 3};
    // The board cells figure `id` covers when laid at `offset`.
    static std::vector<Vector2Int> CellsOf(int id, Vector2Int offset);

    // The live instance, else the first active one in the loaded scenes.
    static TutorialController* Inst();

    // The cells of the prepared board, in the order their blocks are created.
    static const std::vector<Vector2Int>& PreparedBoard();
    // Whether the store says the tutorial has been shown on this installation.
    static bool IsShownStored();

    std::vector<Ref<GameObject>> blockImageObjList;  // the hint pictures (scene values)

    void Init();
    // Deactivates every hint picture.
    void HideBlockImage();

    // Whether any hint picture is active.
    bool HintsShown() const;
    // Whether this component's Init set the prepared board up.
    bool IsRunning() const { return running_; }
    int PlacedFigures() const { return placed_; }

private:
    void SetBoard();

    bool running_ = false;
    int placed_ = 0;
};
