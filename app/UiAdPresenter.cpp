/*
 * Builds the simulated ads out of ordinary UI objects under one root canvas of their own, made on
 * first use. ShowCard sets up the card and stores the callback, Tick runs the countdown down, and
 * CloseCard, reached from the button, from a caller or from a new ShowCard, removes the card and
 * reports whether the time had run out. The card and the banner are independent of each other and
 * share only the root.
 */
#include "app/UiAdPresenter.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace {
constexpr int kAdSortingOrder = 10000;  // above every canvas of the game

// The label takes no touches, so it never blocks what lies under it.
Text* AddText(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, int fontSize, Color color) {
    GameObject* o = RectTransform::Create(name, parent);
    RectTransform::Place(*o, anchor, {0.5f, 0.5f}, {0, 0}, size);
    auto* t = o->AddComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}
}  // namespace

UiAdPresenter::~UiAdPresenter() {
    // The presenter may outlive the engine, and then there is nothing left to destroy. Otherwise
    // the root goes, with the card and banner parented to it; the destructor does not call a
    // waiting onClose_.
    if (!Engine::Exists()) return;
    if (GameObject* r = root_.Get()) Engine::Current().DestroyImmediate(r);
}

GameObject* UiAdPresenter::Root() {
    if (GameObject* r = root_.Get()) return r;
    GameObject* r = RectTransform::Create("SimulatedAds", nullptr);
    // Keeps the ads across a scene change. Should the root be destroyed all the same, root_ reads
    // empty and the next call builds a new one.
    Engine::Current().DontDestroyOnLoad(r);
    auto* canvas = r->AddComponent<Canvas>();
    canvas->sortingOrder = kAdSortingOrder;
    root_ = r;
    return r;
}

void UiAdPresenter::ShowCard(AdCardKind kind, double seconds, std::function<void(bool)> onClose) {
    // Must come before the fields below are overwritten: the old card's callback has to get its
    // own result, so a card replaced with 3 seconds left reports false.
    if (card_) CloseCard();  // one card at a time
    kind_ = kind;
    left_ = seconds;
    onClose_ = std::move(onClose);

    GameObject* card = RectTransform::Create("AdCard", Root());
    RectTransform::Stretch(*card);
    card->AddComponent<Image>()->color = Color::Rgb(0x101418, 0.96f);  // swallows every touch below

    GameObject* frame = RectTransform::Create("Frame", card);
    RectTransform::Place(*frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1100});
    auto* frameImage = frame->AddComponent<Image>();
    frameImage->sprite = Sprites::RoundedRect(32);
    frameImage->type = ImageType::Sliced;
    frameImage->color = Color::Rgb(0x2B3440);
    frameImage->raycastTarget = false;

    AddText(frame, "Title", {0.5f, 0.85f}, {820, 140}, 56, Color::Rgb(0xFFD479))->text =
        std::string("<b>") + std::string(kCardTitle) + "</b>";
    AddText(frame, "Kind", {0.5f, 0.62f}, {820, 120}, 44, Color::Rgb(0xE8ECF0))->text =
        kind == AdCardKind::RewardedVideo ? "Rewarded video" : "Interstitial";
    countdown_ = AddText(frame, "Countdown", {0.5f, 0.4f}, {820, 200}, 72, Color::White());

    GameObject* close = RectTransform::Create("Close", frame);
    // Centred 70 units in from the frame's top right corner; at 110 across, the cross spans 15 to
    // 125 units from both edges.
    RectTransform::Place(*close, {1, 1}, {0.5f, 0.5f}, {-70, -70}, {110, 110});
    auto* closeImage = close->AddComponent<Image>();
    closeImage->sprite = Sprites::Icon(SpriteIcon::Cross, 96);
    closeImage->color = Color::Rgb(0xE8ECF0);
    close->AddComponent<Button>()->onClick.AddListener([this] { CloseCard(); }).Detach();  // lives with the card

    card_ = card;
    UpdateCountdown();
}

void UiAdPresenter::UpdateCountdown() {
    Text* t = countdown_.Get();
    if (!t) return;
    if (left_ > 0) {
        // Rounded up, so 4.2 seconds shows 5 and the last fraction shows 1; 0 is never shown.
        t->text = std::to_string(static_cast<int>(std::ceil(left_)));
    } else {
        t->text = kind_ == AdCardKind::RewardedVideo ? "Reward earned — close the card" : "Close the card";
    }
}

void UiAdPresenter::Tick(double seconds) {
    if (!card_) return;
    // Read before the subtraction, so the tick that crosses zero still changes the text: 0.01 left
    // and a tick of 0.02 gives -0.01 and the closing message.
    const bool wasRunning = left_ > 0;
    left_ -= seconds;
    if (wasRunning || left_ > -seconds) UpdateCountdown();
}

void UiAdPresenter::CloseCard() {
    GameObject* card = card_.Get();
    if (!card) return;
    Destroy(card);
    // The references are cleared and the callback is taken out before it is called, so it finds no
    // card shown and a second CloseCard does nothing.
    card_.Reset();
    countdown_.Reset();
    auto done = std::move(onClose_);
    onClose_ = nullptr;
    if (done) done(left_ <= 0);
}

void UiAdPresenter::SetBannerVisible(bool visible) {
    if (!visible) {
        if (GameObject* b = banner_.Get()) Destroy(b);
        banner_.Reset();
        return;
    }
    // Showing a banner that is already up keeps the existing one.
    if (banner_) return;
    GameObject* b = RectTransform::Create("Banner", Root());
    RectTransform::Place(*b, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, 90});
    b->AddComponent<Image>()->color = Color::Rgb(0x3A4654, 0.9f);
    AddText(b, "Label", {0.5f, 0.5f}, {1040, 80}, 32, Color::Rgb(0xC9D1DA))->text = "Banner — simulated advertisement";
    banner_ = b;
}
