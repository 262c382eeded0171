// Starts the board of the Game scene: builds the grid, hides the markers, deals two
// random figures and sets up the tracing. It stands in for the game manager's start
// sequence, which takes these steps over (and this component out of the scene) once the
// game manager runs the scene.
#pragma once

#include "platform/engine/Component.h"

namespace scenes {

class BoardStarter : public Component {
protected:
    void Start() override;
};

}  // namespace scenes
