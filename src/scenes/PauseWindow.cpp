// The pause overlay: the screen dimmed, a small card with "Paused", a round play button
// that lets play go on and a gear that opens the settings. The scene binds the overlay's
// Show to the app going to the background, and its Hide to the play button, the gear and
// a tap anywhere beside the card.
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/PauseWindowParts.h"
#include "scenes/PauseWindows.h"
#include "screens/Pause.h"
#include "screens/SettingScreen.h"
#include "uikit/KAppPauseEvent.h"

namespace scenes {
namespace {
using namespace pausewindows;
using L = PauseWindowsLayout;

void HideOnClick(Button* button, Pause* overlay) {
    Ref<Pause> self(overlay);
    button->onClick
        .AddListener([self] {
            if (self) self->Hide();
        })
        .Detach();
}

}  // namespace

void BuildPauseOverlay() {
    GameObject* root = RectTransform::Create("Pause", nullptr);
    root->AddComponent<Canvas>()->sortingOrder = L::kPauseOrder;
    auto* overlay = root->AddComponent<Pause>();

    GameObject* content = RectTransform::Create("Content", root);
    RectTransform::Stretch(*content);
    auto* group = content->AddComponent<CanvasGroup>();
    GameObject* backdrop = RectTransform::Create("Backdrop", content);
    RectTransform::Stretch(*backdrop);
    Picture(backdrop, nullptr, kDim);
    // The whole screen takes the tap that lets play go on.
    GameObject* fade = RectTransform::Create("Fade", content);
    RectTransform::Stretch(*fade);
    auto* fadeImage = fade->AddComponent<Image>();
    fadeImage->color = Color(0, 0, 0, 0);
    auto* tap = fade->AddComponent<Button>();
    tap->targetGraphic = fadeImage;
    HideOnClick(tap, overlay);

    GameObject* panel = Placed("Panel", content, {0, L::kCardY}, {640, 560});
    GameObject* rim = Placed("CardRim", panel, {0, 0}, {652, 572});
    Picture(rim, Sprites::RoundedRect(44), kCardRim, ImageType::Sliced);
    GameObject* card = Placed("Card", panel, {0, 0}, {640, 560});
    Picture(card, Sprites::RoundedRect(40), kCard, ImageType::Sliced)->raycastTarget =
        true;  // a tap on the card is no tap beside it
    Label(card, "Title", {0, 160}, {560, 120}, 80, kText, "Paused", "Пауза");
    Button* resume = RoundButton(card, "Resume", "pause_resume", {-110, -70}, 220, SpriteIcon::Play, kAccent, kText);
    resume->GetComponent<KButton>()->soundName = "";  // the tap clip
    HideOnClick(resume, overlay);
    HideOnClick(
        RoundButton(card, "Settings", SettingScreen::kOpenAction, {150, -70}, 160, SpriteIcon::Gear, kInset, kSoftText),
        overlay);

    // The trip to the background shows the overlay; it is there when the player is back.
    Ref<Pause> self(overlay);
    root->AddComponent<KAppPauseEvent>()
        ->onPause
        .AddListener([self] {
            if (self) self->Show();
        })
        .Detach();

    overlay->mainObj = content;
    overlay->panelTrans = panel;
    overlay->fadeImage = fadeImage;
    overlay->canvasGroup = group;
    content->SetActive(false);
}

}  // namespace scenes
