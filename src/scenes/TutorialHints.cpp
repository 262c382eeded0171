/*
 * Puts a container over the whole board area, adds the TutorialController to it and gives that
 * controller one hint group per figure on offer. The cells come from the controller's own figure
 * and offset constants, so the hints mark the same cells the controller works with. Each group is
 * built hidden, and its blocks carry their own pulse.
 */
#include "scenes/TutorialHints.h"

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BoardArea.h"
#include "scenes/BoardPalette.h"
#include "scenes/BoardSprites.h"
#include "scenes/SceneParts.h"
#include "screens/TutorialController.h"
#include "services/KLab.h"
#include "uikit/AnimaColorLoop.h"

namespace scenes {
namespace {

using parts::Picture;
using parts::Placed;

struct HintLook {
    Color glow;
    Color block;       // where the pulse starts
    Color blockPulse;  // where it turns
};

constexpr HintLook kFirst{Color::Rgb(0xF6C86A, 0.45f), Color::Rgb(0xF9D98C, 0.35f), Color::Rgb(0xF9D98C, 0.85f)};
constexpr HintLook kSecond{Color::Rgb(0x7FD6C8, 0.45f), Color::Rgb(0xA8E6DC, 0.35f), Color::Rgb(0xA8E6DC, 0.85f)};
constexpr float kPulseSeconds = 0.7f;

// The centre of cell (x, y) from the board area's centre, as the grid lays it out.
Vector2 CellCentre(Vector2Int c) {
    const float step = BoardLayout::kCell + BoardLayout::kSpace;
    // Cell 0 is centred one space and half a cell in from the edge of the padded board, measured
    // from the middle, which makes it negative. Each further cell adds one step, so cell 3 lies at
    // first + 3 * step. The same offset serves both axes because the board is square.
    const float first =
        BoardLayout::kSpace + BoardLayout::kCell / 2 - (BoardLayout::kBoard - BoardLayout::kPadding) / 2;
    return {first + step * static_cast<float>(c.x), first + step * static_cast<float>(c.y)};
}

// Makes one group with a glow and a block for each cell, all under one parent, so a single
// SetActive shows or hides the whole figure.
GameObject* Hint(GameObject* parent, const std::string& name, const std::vector<Vector2Int>& cells,
                 const HintLook& look) {
    GameObject* hint = RectTransform::Create(name, parent);
    RectTransform::Stretch(*hint);
    const int side = static_cast<int>(BoardLayout::kCell);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Vector2 at = CellCentre(cells[i]);
        // The glow is created before its block, so the block is drawn on top of it.
        GameObject* glow = Placed("Glow" + std::to_string(i), hint, at, {120, 120});
        Picture(glow, BoardSprites::Glow(120, side - 8), look.glow);
        GameObject* block =
            Placed("Block" + std::to_string(i), hint, at, {BoardLayout::kCell - 10, BoardLayout::kCell - 10});
        Picture(block, BoardSprites::Block(side), look.block);
        auto* pulse = block->AddComponent<AnimaColorLoop>();
        pulse->color = look.blockPulse;
        pulse->timeAnimation = kPulseSeconds;
    }
    hint->SetActive(false);  // the controller shows them on a first start
    return hint;
}

}  // namespace

void BuildTutorial(GameObject* boardArea) {
    GameObject* hints = RectTransform::Create("TutorialHints", boardArea);
    RectTransform::Stretch(*hints);
    // Above the blocks, under the trace markers: a traced cell shows over its hint.
    if (GameObject* markers = KLab::FindChildObj(boardArea, "Markers"))
        hints->SetSiblingIndex(markers->GetSiblingIndex());
    auto* tutorial = hints->AddComponent<TutorialController>();
    using T = TutorialController;
    // The list follows the slots: element 0 is the hint for slot 0 and element 1 the hint for slot
    // 1, so keep these two calls in order.
    tutorial->blockImageObjList.emplace_back(
        Hint(hints, "Hint402", T::CellsOf(T::kFigureSlot0, T::kOffsetSlot0), kFirst));
    tutorial->blockImageObjList.emplace_back(
        Hint(hints, "Hint302", T::CellsOf(T::kFigureSlot1, T::kOffsetSlot1), kSecond));
}

}  // namespace scenes
