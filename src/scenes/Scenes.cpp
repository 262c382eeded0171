#include "scenes/Scenes.h"

#include "platform/engine/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/KitPads.h"
#include "scenes/KitScene.h"
#include "scenes/StartScene.h"

namespace scenes {
void RegisterScenes(Engine& engine) {
    engine.RegisterScene("Game", BuildGameScene);
    engine.RegisterScene("KitSections", BuildKitSectionsScene);  // the slide-in pads, touch pad and offer popup
    engine.RegisterScene("Kit", BuildKitScene);                  // the kit's pieces to try (--scene Kit)
    engine.RegisterScene("Start", BuildStartScene);
}

// The app opens on the start screen (the splash, the consent over the first start, the menu).
std::string FirstScene() { return "Start"; }
}  // namespace scenes
