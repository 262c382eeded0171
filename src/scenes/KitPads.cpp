/*
 * Builds two sections of the kit's show scene inside whatever area they are given. The pads
 * section makes a clipped stage, two pads linked to each other, two buttons whose actions are the
 * pads' names, and a controller that holds both pads. The touch section puts a touch pad on a
 * surface and subscribes to its press, drag and release positions; the callbacks share one record
 * of the last values and reprint the line from it. Both share the caption and stage helpers, which
 * keep a band free at the top and at the bottom.
 */
#include "scenes/KitPads.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "scenes/PauseWindowParts.h"
#include "screens/LanguageController.h"
#include "uikit/KPad.h"
#include "uikit/KPadController.h"
#include "uikit/KTouchPad.h"

namespace scenes {
namespace {
using namespace pausewindows;
using L = KitPadsLayout;

// The area's caption along its top edge.
void Title(GameObject* area, const std::string& en, const std::string& ru) {
    Text* t = Label(area, "Title", {0, 0}, {0, 0}, 46, kSoftText, en, ru);
    GameObject* o = t->gameObject();
    // The label is made with no size and then tied to the top edge: 40 narrower than the area, 80
    // - 20 = 60 high and 10 below the edge, so it stays centred in the caption band.
    o->rect.anchorMin = {0, 1};
    o->rect.anchorMax = {1, 1};
    o->rect.pivot = {0.5f, 1};
    o->rect.anchoredPosition = {0, -10};
    o->rect.sizeDelta = {-40, L::kTitle - 20};
}

// A rectangle between the caption band and the button band.
GameObject* Stage(GameObject* area, const std::string& name, float bottom) {
    GameObject* o = RectTransform::Create(name, area);
    RectTransform::Stretch(*o, {.left = 30, .right = 30, .top = L::kTitle, .bottom = bottom});
    return o;
}

// A word button on the bottom band at x from the area's centre.
void BandButton(GameObject* area, const std::string& name, const char* action, int id, float x, float width,
                const std::string& en, const std::string& ru) {
    GameObject* o = RectTransform::Create(name, area);
    // 170 - 40 = 130 high and raised by 20, which leaves 20 free above it in the band as well.
    RectTransform::Place(*o, {0.5f, 0}, {0.5f, 0}, {x, 20}, {width, L::kButtons - 40});
    KitButton(o, action, Sprites::RoundedRect(36), kAccent, true);
    // Relies on KitButton having put a KButton on the object; the result is not checked.
    o->GetComponent<KButton>()->id = id;
    o->GetComponent<KButton>()->soundName = "";  // the tap clip
    Label(o, "Label", {0, 0}, {width - 24, L::kButtons - 50}, 44, kText, en, ru);
}

// One pad: its content (holding the pad itself) over the whole stage, and a panel at the
// left or right edge that slides in from outside the stage.
KPad* Pad(GameObject* stage, const char* name, bool fromLeft, const std::string& en, const std::string& ru) {
    GameObject* content = RectTransform::Create(name, stage);
    RectTransform::Stretch(*content);
    GameObject* panel = RectTransform::Create("Panel", content);
    // Anchors and pivot share this edge, so an x of 0 rests the panel flush against its side of
    // the stage.
    const float side = fromLeft ? 0.0f : 1.0f;
    panel->rect.anchorMin = {side, 0};
    panel->rect.anchorMax = {side, 1};
    panel->rect.pivot = {side, 0.5f};
    // Stretched over the stage's height less 24, so 12 stay free above and below.
    panel->rect.sizeDelta = {L::kPanelWidth, -24};
    panel->rect.anchoredPosition = {0, 0};
    Picture(panel, Sprites::RoundedRect(32), fromLeft ? kCard : kInset, ImageType::Sliced);
    Text* t = Label(panel, "Text", {0, 0}, {L::kPanelWidth - 40, 300}, 44, fromLeft ? kText : kWarm, en, ru);
    t->bestFit = true;
    t->minSize = 20;
    t->maxSize = 44;
    // Replaces the size given to the label: the text fills the panel with margins of 20 and
    // shrinks from 44 to as little as 20 to fit.
    RectTransform::Stretch(*t->gameObject(), {.left = 20, .right = 20, .top = 20, .bottom = 20});

    auto* pad = content->AddComponent<KPad>();
    // The same string names the object and the pad and is the action of the pad's button, so the
    // three must change together.
    pad->namePad = name;
    pad->mainObj = content;
    pad->panelRect = panel;
    // 340 + 20 = 360 units of travel, negative for the left pad: the panel's whole width and 20
    // more, so that it clears the edge.
    pad->deltaMoveX = fromLeft ? -(L::kPanelWidth + 20) : L::kPanelWidth + 20;
    // Pads start closed. The KPad sits on this object and is inactive with it, while the
    // controller has an object of its own that stays active.
    content->SetActive(false);
    return pad;
}

// Rounds to whole units, halves away from zero: (12.4, -3.6) prints as "(12, -4)".
std::string Point(Vector2 p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
        std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

}  // namespace

void BuildKitPads(GameObject* area) {
    Title(area, "Slide-in pads", "Выдвижные панели");
    GameObject* stage = Stage(area, "PadStage", L::kButtons);
    Picture(stage, Sprites::RoundedRect(32), Color::Rgb(0x16202C), ImageType::Sliced);
    // Clips the panels to the stage; without it a panel on its way in or out would show beyond the
    // edge.
    stage->AddComponent<RectMask2D>();
    KPad* left = Pad(stage, L::kLeftPad, true, "Left pad.\nIts button closes it; the right one replaces it.",
                     "Левая панель.\nЕё кнопка закрывает её, правая сменяет.");
    KPad* right = Pad(stage, L::kRightPad, false, "Right pad.\nIts button closes it; the left one replaces it.",
                      "Правая панель.\nЕё кнопка закрывает её, левая сменяет.");
    // The links go both ways, so they can be made only once both pads exist.
    left->linkPads.emplace_back(right);
    right->linkPads.emplace_back(left);

    // At 420 wide and 230 off the centre the buttons span -440 to -20 and 20 to 440, so the area
    // needs a width of at least 880.
    BandButton(area, "LeftPadButton", L::kLeftPad, 0, -230, 420, "Left pad", "Левая панель");
    BandButton(area, "RightPadButton", L::kRightPad, 0, 230, 420, "Right pad", "Правая панель");

    auto* controller = RectTransform::Create("PadController", area)->AddComponent<KPadController>();
    controller->pads = {left, right};
}

void BuildKitTouchPad(GameObject* area) {
    Title(area, "Touch pad", "Сенсорная панель");
    // The readout below takes 20 to 90 from the bottom edge, so a margin of 110 leaves 20 between
    // them.
    GameObject* surface = Stage(area, "TouchSurface", 110);
    auto* image = surface->AddComponent<Image>();
    image->sprite = Sprites::RoundedRect(32);
    image->type = ImageType::Sliced;
    image->color = kInset;
    Text* hint = Label(surface, "Hint", {0, 0}, {700, 80}, 40, Color::Rgb(0x8FA3BA), "Press and drag here",
                       "Нажмите и ведите здесь");
    GameObject* dot = Placed("Dot", surface, {0, 0}, {56, 56});
    Picture(dot, Sprites::Circle(56), kWarm);
    dot->SetActive(false);

    GameObject* readout = RectTransform::Create("TouchReadout", area);
    RectTransform::Place(*readout, {0.5f, 0}, {0.5f, 0}, {0, 20}, {1000, 70});
    auto* line = readout->AddComponent<Text>();
    line->fontSize = 36;
    line->bold = true;
    // One line that never breaks: a long text shrinks from 36 down to 16 instead.
    line->wrap = false;
    line->bestFit = true;
    line->minSize = 16;
    line->maxSize = 36;
    line->color = kText;
    line->alignment = TextAnchor::MiddleCenter;
    line->raycastTarget = false;

    auto* pad = surface->AddComponent<KTouchPad>();
    pad->image = image;

    // What the line prints: the last press, drag and release, "–" until there is one.
    struct Readout {
        std::string down = "–", drag = "–", up = "–";
    };
    // Shared by the callbacks below, which go on using it after this function has returned.
    auto state = std::make_shared<Readout>();
    // The callbacks hold these references instead of plain pointers and check them at each use.
    Ref<Text> text(line);
    Ref<GameObject> dotRef(dot), hintRef(hint->gameObject());
    const auto print = [state, text] {
        Text* t = text.Get();
        if (!t) return;
        // Read at each print, so a change of language shows with the next touch and not before.
        const bool ru = LanguageController::IsRussian();
        t->text = std::string(ru ? "нажатие " : "press ") + state->down + (ru ? "   ведение " : "   drag ") +
            state->drag + (ru ? "   отпускание " : "   release ") + state->up;
    };
    print();
    // Brings the dot to the finger and takes the hint away; nothing here brings the hint back.
    const auto follow = [dotRef, hintRef](Vector2 p) {
        if (GameObject* d = dotRef.Get()) {
            d->SetActive(true);
            d->rect.anchoredPosition = p;
        }
        if (GameObject* h = hintRef.Get()) h->SetActive(false);
    };
    // The surface's pivot is its centre, as is the dot's anchor: local positions place the dot.
    pad->downPos.AsObservable()
        .Skip(1)
        .Subscribe([state, print, follow](const Vector2& p) {
            state->down = Point(p);
            follow(p);
            print();
        })
        .AddTo(pad);
    // The first value of each of the three streams is dropped, so a value handed out on
    // subscribing is not taken for a touch and the "–" stays.
    pad->dragPos.AsObservable()
        .Skip(1)
        .Subscribe([state, print, follow](const Vector2& p) {
            state->drag = Point(p);
            follow(p);
            print();
        })
        .AddTo(pad);
    pad->upPos.AsObservable()
        .Skip(1)
        .Subscribe([state, print](const Vector2& p) {
            // No follow here: after a release the dot stays where the last press or drag put it.
            state->up = Point(p);
            print();
        })
        .AddTo(pad);
}

}  // namespace scenes
