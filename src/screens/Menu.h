// A smaller menu handler for a scene of its own: when it starts it loads the progress
// record of its scene (ProgressManager::Init) and then listens to the click stream (tied to
// its lifetime):
//   "info"       -> a copy of infoTemplate named "Info" under mainCanvasRect
//   "info_close" -> the first "Info" under mainCanvasRect, depth first, destroyed
//   "more"       -> the store's search for the publisher urlMoreGames
//   "policy"     -> urlPolicy
// "play" and "continue" are heard and left alone (StartGame does nothing). A scene that
// carried both this and a StartScreen would answer "info" twice; the Start scene carries
// only the StartScreen.
#pragma once

#include <string>

#include "gameflow/AccountBase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefab.h"

class GameObject;
class ProgressManager;

class Menu : public Component {
public:
    // The live instance, else the first active one in the loaded scenes.
    static Menu* Inst();

    Ref<ProgressManager> progress;
    Ref<GameObject> mainCanvasRect;
    PrefabRef infoTemplate;
    std::string urlMoreGames = " Brennick";
    std::string urlPolicy = std::string(AccountBase::kWebHome) + "/brk/privacy";
    static inline bool isTutorial = false;  // kept with the menu; nothing reads it

    void StartGame(bool isContinue);
    std::string MoreGamesLink() const;

protected:
    void Start() override;
};
