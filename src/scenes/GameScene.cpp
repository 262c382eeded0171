#include "scenes/GameScene.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BoardArea.h"
#include "scenes/Palette.h"

namespace scenes {

void BuildGameScene() {
    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    GameObject* background = RectTransform::Create("Background", canvas);
    RectTransform::Stretch(*background);
    auto* bg = background->AddComponent<Image>();
    bg->color = Palette::background;
    bg->raycastTarget = false;

    BuildBoardArea(canvas);
}

}  // namespace scenes
