// The tutorial of the Game scene: its controller, and a hint for each figure on offer
// over the board — the four cells where to draw it, as glowing ghost blocks that pulse
// (the first figure in the trace's warm gold, the second in a pale sea green). The hints
// sit above the blocks and under the trace markers and take no pointer input.
#pragma once

class GameObject;

namespace scenes {

// Builds the hints into the board area (what BuildBoardArea returns) and the controller.
void BuildTutorial(GameObject* boardArea);

}  // namespace scenes
