// The heads-up display of the Game scene, in the strip over the board and beside the
// boosts: the score large in the middle under its caption, the best score under a small
// star, restart (top left) and settings (top right), and undo and share flanking the
// boost buttons. Round slate buttons with a faint ring like the boosts, icons drawn in
// code. The bottom band stays free for the banner. Its buttons sit in one alpha group
// (HudButtons) that a share hides while it takes its picture.
#pragma once

class GameObject;

namespace scenes {

struct HudLayout {
    static constexpr float kTopY = 845;  // restart and settings
    static constexpr float kCornerX = 440;
    static constexpr float kTopButton = 124;
    static constexpr float kCaptionY = 905;  // "SCORE"
    static constexpr float kScoreY = 815;
    static constexpr float kBestY = 712;
    static constexpr float kSideY = -765;  // undo and share, level with the boosts
    static constexpr float kSideX = 430;
    static constexpr float kSideButton = 136;
    static constexpr float kScoreCountSeconds = 0.5f;  // a change counts in 10 steps
    static constexpr int kCanvasOrder = 10;
};

// The settings button's action; no window answers it yet.
inline constexpr const char* kSettingsAction = "settings";

// Builds the HUD canvas (with the combo label) and returns its buttons' alpha group.
GameObject* BuildHud();

}  // namespace scenes
