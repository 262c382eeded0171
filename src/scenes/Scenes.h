// The game's scenes, registered with the engine by name.
#pragma once

#include <string>

class Engine;

namespace scenes {
// Registers every scene the game has.
void RegisterScenes(Engine& engine);
// The scene a fresh start opens.
std::string FirstScene();
}  // namespace scenes
