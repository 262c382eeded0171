#include "scenes/Scenes.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Palette.h"

namespace scenes {
namespace {
// Shown until the game's own start screen exists: the title on the game's background.
void BuildTitleScene() {
    GameObject* canvasObj = RectTransform::Create("Canvas", nullptr);
    canvasObj->AddComponent<Canvas>();
    GameObject* bg = RectTransform::Create("Background", canvasObj);
    RectTransform::Stretch(*bg);
    bg->AddComponent<Image>()->color = Palette::background;

    GameObject* title = RectTransform::Create("Title", canvasObj);
    RectTransform::Place(*title, {0.5f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {900, 200});
    auto* t = title->AddComponent<Text>();
    t->text = "<b>Mirabloc Puzzle</b>";
    t->fontSize = 96;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Palette::title;
}
}  // namespace

void RegisterScenes(Engine& engine) { engine.RegisterScene("Title", BuildTitleScene); }

std::string FirstScene() { return "Title"; }
}  // namespace scenes
