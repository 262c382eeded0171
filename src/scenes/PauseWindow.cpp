// The pause overlay: the screen dimmed, a small card with "Paused", a round play button
// that lets play go on and a gear that opens the settings. The scene binds the overlay's
// Show to the app going to the background, and its Hide to the play button, the gear and
// a tap anywhere beside the card.
#include "platform/ui/Canvas.h"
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

    // The whole screen takes the tap that lets play go on.
    const parts::OverlayLayerParts layer = parts::OverlayLayer(overlay, root, Color(0, 0, 0, 0), "Backdrop");
    GameObject* content = layer.content;
    HideOnClick(layer.fade, overlay);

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

    overlay->panelTrans = panel;
    content->SetActive(false);
}

}  // namespace scenes
