// The board part of the Game scene: the board area with its 10 x 10 cells, the blocks,
// the four trace markers and the removal effects over it, the two previews of the offered
// figures under it, and the board's controllers with their templates.
#pragma once

class GameObject;

namespace scenes {

// Where the parts of the board area sit, in reference-canvas units from the canvas centre.
struct BoardLayout {
    static constexpr float kCell = 80;                                    // sizeCell
    static constexpr float kSpace = 4;                                    // spaceCell
    static constexpr float kPadding = 40;                                 // paddingCell: a margin of 20 around the grid
    static constexpr float kBoard = 10 * kCell + 11 * kSpace + kPadding;  // 884: the grid centred
    static constexpr float kBoardY = 215;                                 // the board's centre above the canvas centre
    static constexpr float kPreviewY = -450;
    static constexpr float kPreviewX = 210;  // each preview's centre left / right of the middle
    static constexpr float kPreviewPanel = 330;
    static constexpr float kPreviewCell = 62;
    static constexpr float kPreviewSpace = 6;
    static constexpr float kPreviewArea = 4 * kPreviewCell + 5 * kPreviewSpace;  // 278
};

// Builds the board area under the canvas and returns it (the Field's board area).
GameObject* BuildBoardArea(GameObject* canvas);

}  // namespace scenes
