// The ad offer popup section, the popup itself (a dimmed, modal slate card with the
// question and two buttons) and the scene that stacks the kit's sections.
#include <memory>
#include <string>

#include "ads/AdsPopup.h"
#include "ads/MarletController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/KitPads.h"

#include <algorithm>
#include "scenes/PauseWindowParts.h"
#include "scenes/SceneParts.h"
#include "screens/LanguageController.h"
#include "uikit/KButton.h"

namespace scenes {
namespace {
using namespace pausewindows;
using L = KitPopupsLayout;

// The message box and the answer row are worked out from these two sizes.
constexpr Vector2 kCardSize{860, 620};
constexpr Vector2 kAnswer{330, 140};

// A label whose text code writes (no LocalizeText: it would put back its Russian text).
Text* CodeText(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, int fontSize) {
    // The text starts empty; the caller or the component that gets it writes the words.
    GameObject* o = Placed(name, parent, at, size);
    auto* text = o->AddComponent<Text>();
    text->fontSize = fontSize;
    text->bold = true;
    text->wrap = true;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = kText;
    text->raycastTarget = false;
    return text;
}

// Builds the popup hidden, on a canvas of its own outside the section's area. The blocker is made
// before the card, so it lies behind the card and over the sections. The answers carry the popup's
// own action names, which is how a tap on them is told from other kit buttons.
KAdsPopup* BuildPopup() {
    GameObject* root = RectTransform::Create("AdsPopup", nullptr);
    root->AddComponent<Canvas>()->sortingOrder = L::kCanvasOrder;
    GameObject* blocker = RectTransform::Create("ModalBlocker", root);
    RectTransform::Stretch(*blocker);
    blocker->AddComponent<Image>()->color = kDim;  // takes every touch behind the card

    GameObject* card = Card(root, {0, 100}, kCardSize);
    Badge(card, kCardSize.y, 170, Sprites::Icon(SpriteIcon::Star, 100));
    Text* message = CodeText(card, "Message", {0, 60}, {kCardSize.x - 100, 300}, 58);
    // The message shrinks from 58 to 24 to stay inside its box of 760 x 300.
    message->bestFit = true;
    message->minSize = 24;
    message->maxSize = 58;
    message->richText = true;
    message->bold = false;
    // -310 + 60 + 70 = -180: the answers' lower edge stands 60 above the card's.
    const float y = -kCardSize.y / 2 + 60 + kAnswer.y / 2;
    const auto answer = [card, y](const char* name, const char* action, float x, Color face, Color text,
                                  const std::string& en, const std::string& ru) {
        GameObject* o = Placed(name, card, {x, y}, kAnswer);
        KitButton(o, action, Sprites::RoundedRect(40), face, true);  // the popup plays the clips
        Label(o, "Label", {0, 0}, {kAnswer.x - 30, kAnswer.y}, 54, text, en, ru);
    };
    // The centres lie 165 + 20 = 185 off the middle, which leaves 40 between the two buttons.
    answer("Yes", KAdsPopup::kYesAction, -kAnswer.x / 2 - 20, kAccent, kText, "Yes", "Да");
    answer("No", KAdsPopup::kNoAction, kAnswer.x / 2 + 20, kInset, kWarm, "No", "Нет");

    auto* popup = root->AddComponent<KAdsPopup>();
    popup->messageText = message;
    // Called while the root is still active; the popup is hidden right after and stays so until an
    // offer opens it.
    popup->JoinWindows();
    root->SetActive(false);
    return popup;
}

// A full-width band between two fractions of the canvas height, counted from the bottom. With no
// size delta it fills the band exactly: 0.66 to 0.97 is 31% of the height, about 595 units of
// 1920.
GameObject* Area(GameObject* canvas, const char* name, float top, float bottom) {
    GameObject* o = RectTransform::Create(name, canvas);
    o->rect.anchorMin = {0, bottom};
    o->rect.anchorMax = {1, top};
    o->rect.sizeDelta = {0, 0};
    o->rect.anchoredPosition = {0, 0};
    return o;
}

}  // namespace

void BuildKitPopups(GameObject* area) {
    // The popup asks the ad controller for videos; a scene that has none gets one (a later
    // copy of the process's controller removes itself).
    if (Engine::Current().FindAll<Ads::MarletController>().empty())
        GameObject::Create("Ads", nullptr)->AddComponent<Ads::MarletController>();

    // Hangs from the top edge with the same numbers as the other sections' captions: 60 high, 10
    // below the edge.
    Text* title = Label(area, "Title", {0, 0}, {0, 0}, 46, kSoftText, "Ad offer popup", "Предложение за рекламу");
    GameObject* t = title->gameObject();
    t->rect.anchorMin = {0, 1};
    t->rect.anchorMax = {1, 1};
    t->rect.pivot = {0.5f, 1};
    t->rect.anchoredPosition = {0, -10};
    t->rect.sizeDelta = {-40, KitPadsLayout::kTitle - 20};

    // Five in a row, as wide as the area lets them be.
    const float gap = 14;
    const float room = RectTransform::Size(*area).x - 60;
    // An area 1080 wide leaves 1020, and (1020 - 4 * 14) / 5 = 192.8 is capped at 190; one 900
    // wide gives 156.8. An area with no room, such as one whose width is still 0, falls back to
    // 190.
    const float width = room > 0 ? std::min(190.0f, (room - (L::kKinds - 1) * gap) / L::kKinds) : 190.0f;
    for (int kind = 0; kind < L::kKinds; ++kind) {
        // Centres the row: at a width of 190 the step is 204, so kind 0 stands at -408, kind 2 at
        // 0 and kind 4 at 408.
        const float x = (static_cast<float>(kind) - (L::kKinds - 1) / 2.0f) * (width + gap);
        GameObject* o = RectTransform::Create("PopupKind" + std::to_string(kind), area);
        RectTransform::Place(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 20}, {width, 150});
        KitButton(o, L::kOpenAction, Sprites::RoundedRect(36), kind == 2 ? kInset : kAccent, true);
        KButton* k = o->GetComponent<KButton>();
        // The id travels with the click and becomes the kind of offer opened below.
        k->id = kind;
        k->soundName = "";
        Label(o, "Label", {0, 0}, {width - 20, 130}, 40, kind == 2 ? kWarm : kText, "Kind " + std::to_string(kind),
              "Вид " + std::to_string(kind));
    }
    Text* accepted = CodeText(area, L::kAcceptedLabel, {0, 0}, {900, 60}, 40);
    // Moves the label from the area's centre to its bottom edge, 30 up.
    RectTransform::Place(*accepted->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 30}, {900, 60});

    KAdsPopup* popup = BuildPopup();
    // Held by both the printer and the subscription, so the count lives as long as they do.
    auto count = std::make_shared<int>(0);
    Ref<Text> acceptedRef(accepted);
    const auto print = [count, acceptedRef] {
        if (Text* a = acceptedRef.Get())
            a->text = (LanguageController::IsRussian() ? "Принято предложений: " : "Offers accepted: ") +
                std::to_string(*count);
    };
    print();
    // This stream belongs to the class, not to one button, so clicks are picked out by their
    // action. The subscription is tied to the popup component, which exists while its window is
    // hidden.
    KButton::onClick()
        .Subscribe([](const KButton::Click& c) {
            if (c.first == L::kOpenAction) KAdsPopup::Init(c.second, L::kReward, L::kCost, L::kCoin);
        })
        .AddTo(popup);
    KAdsPopup::eventOk()
        .Subscribe([count, print](const bool& ok) {
            // An offer that ends with false leaves the count and the line as they are.
            if (!ok) return;
            ++*count;
            print();
        })
        .AddTo(popup);
}

void BuildKitSectionsScene() {
    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    parts::Backdrop(canvas);

    // The areas leave 2% of the height between them and the lowest 12% free.
    BuildKitPads(Area(canvas, "PadsArea", 0.97f, 0.66f));
    BuildKitTouchPad(Area(canvas, "TouchPadArea", 0.64f, 0.34f));
    BuildKitPopups(Area(canvas, "PopupsArea", 0.32f, 0.12f));
}

}  // namespace scenes
