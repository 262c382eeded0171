// Starts the board of the Game scene the way the game manager's start sequence will: the
// progress record is loaded (or made), the grid built, the board set up from the record
// (dealt, or restored with its figures and blocks), the tracing subscribed, then the
// boosts. It stands in for that start sequence, which takes these steps over (and this
// component out of the scene) once the game manager runs the scene.
#pragma once

#include "platform/engine/Component.h"

namespace scenes {

class BoardStarter : public Component {
protected:
    void Start() override;
};

}  // namespace scenes
