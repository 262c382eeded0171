/*
 * Keeps the switch for the frame-rate label in the current engine's state and builds the label
 * itself. BuildFpsLabel does not look at the switch: BuildGameScene reads it once while building,
 * so it has to be set before the scene is built and a later change leaves a built scene as it is.
 */
#include "scenes/FpsLabel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPalette.h"
#include "scenes/SceneParts.h"
#include "uikit/Kfps.h"

namespace scenes {
namespace {
// Held as engine state and not as a global, so the setting belongs to one engine and starts off in
// each new one.
struct FpsLabelSwitch {
    bool shown = false;
};
}  // namespace

void SetFpsLabelShown(bool on) { Engine::Current().State<FpsLabelSwitch>().shown = on; }

bool FpsLabelShown() { return Engine::Current().State<FpsLabelSwitch>().shown; }

GameObject* BuildFpsLabel() {
    GameObject* root = RectTransform::Create("FpsLabel", nullptr);
    root->AddComponent<Canvas>()->sortingOrder = FpsLabelLayout::kCanvasOrder;
    GameObject* pill = parts::Placed("Pill", root, {FpsLabelLayout::kX, FpsLabelLayout::kY},
                                     {FpsLabelLayout::kWidth, FpsLabelLayout::kHeight});
    parts::Picture(pill, Sprites::RoundedRect(24), parts::kDim, ImageType::Sliced);
    GameObject* label = RectTransform::Create("Fps", pill);
    RectTransform::Stretch(*label);
    auto* text = label->AddComponent<Text>();
    text->fontSize = 36;
    text->bold = true;
    text->wrap = false;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = BoardPalette::comboText;
    text->raycastTarget = false;
    // The Kfps goes on the same object as the Text, which is given no words here.
    label->AddComponent<Kfps>();
    return root;
}

}  // namespace scenes
