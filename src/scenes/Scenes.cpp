#include "scenes/Scenes.h"

#include "platform/engine/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/KitPads.h"
#include "scenes/KitScene.h"

namespace scenes {
void RegisterScenes(Engine& engine) {
    engine.RegisterScene("Game", BuildGameScene);
    engine.RegisterScene("KitSections", BuildKitSectionsScene);  // the slide-in pads, touch pad and offer popup
    engine.RegisterScene("Kit", BuildKitScene);  // the kit's pieces to try (--scene Kit)
}

// The start screen comes later; until then a fresh start opens the board.
std::string FirstScene() { return "Game"; }
}  // namespace scenes
