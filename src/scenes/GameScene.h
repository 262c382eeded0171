// The Game scene: the play screen. BuildGameScene is the builder registered under "Game".
#pragma once

namespace scenes {

void BuildGameScene();

}  // namespace scenes
