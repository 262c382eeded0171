#include "scenes/Scenes.h"

#include "platform/engine/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/StartScene.h"

namespace scenes {
void RegisterScenes(Engine& engine) {
    engine.RegisterScene("Game", BuildGameScene);
    engine.RegisterScene("Start", BuildStartScene);
}

// The app opens on the start screen (the splash, the consent over the first start, the menu).
std::string FirstScene() { return "Start"; }
}  // namespace scenes
