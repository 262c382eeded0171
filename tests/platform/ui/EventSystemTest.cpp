/*
 * Lays out images, texts and buttons on canvases and checks which object takes the pointer and
 * which events follow. Some tests ask the event system directly through Hit(); others queue
 * pointer events on input and play them with Step(), or use Tap(). Handlers write to logs and
 * counters, so that both the number of events and their order can be compared. Points are mostly
 * given in canvas units and turned into input positions by S().
 */
#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace {
using Events = UiTest;
using Log = std::vector<std::string>;

// Converts a canvas point to the screen and returns the object that would take the pointer there,
// or null when nothing does. Callers read the name straight from the result, so they must pick
// points where a hit is certain.
GameObject* Hit(Vector2 canvasPoint) {
    return UiSystem::Get().Events().Raycast(CanvasScaler::CanvasToScreen(canvasPoint));
}

TEST_F(Events, RaycastFindsTheTopmostGraphicByCanvasOrderThenSiblings) {
    GameObject* front = NewCanvas("front", 1);
    GameObject* back = NewCanvas("back", 0);
    ImageBox(front, "front image", {0, 0}, {100, 100});
    ImageBox(back, "back image", {0, 0}, {300, 300});
    ImageBox(back, "back later sibling", {150, 150}, {100, 100});
    Step();
    EXPECT_EQ(Hit({50, 50})->name, "front image");
    EXPECT_EQ(Hit({200, 200})->name, "back later sibling");
    EXPECT_EQ(Hit({120, 280})->name, "back image");
    EXPECT_EQ(Hit({500, 500}), nullptr);

    // Put below back's order 0. The next Hit follows without a step, so sorting must be read at
    // the time of the raycast.
    front->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Hit({50, 50})->name, "back image");
    back->GetComponent<Canvas>()->sortingLayerID = -1;  // a lower layer beats any order
    EXPECT_EQ(Hit({50, 50})->name, "front image");
}

TEST_F(Events, RaycastSkipsWhatDoesNotTakeThePointer) {
    GameObject* canvas = NewCanvas();
    ImageBox(canvas, "bottom", {0, 0}, {100, 100});
    GameObject* top = Box(canvas, "top", {0, 0}, {100, 100});
    auto* topImage = top->AddComponent<Image>();
    auto* label = Box(canvas, "label", {0, 0}, {100, 100})->AddComponent<Text>();
    label->text = "text";
    Step();
    EXPECT_EQ(Hit({50, 50}), top) << "a text is no target unless flagged";
    label->raycastTarget = true;
    EXPECT_EQ(Hit({50, 50})->name, "label");
    label->raycastTarget = false;

    topImage->color = Color::Clear();
    EXPECT_EQ(Hit({50, 50}), top) << "a transparent image still takes the pointer";

    // One way to make the top image miss the pointer, and its undo. The loop runs on after off
    // before the next case, so each case starts from an image that is hit and shows the effect of
    // one change alone.
    struct Toggle {
        const char* what;
        std::function<void()> off, on;
    };
    auto* group = top->AddComponent<CanvasGroup>();
    const Toggle cases[] = {
        {"raycast target off", [&] { topImage->raycastTarget = false; }, [&] { topImage->raycastTarget = true; }},
        {"group not blocking", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; }},
        {"inactive", [&] { top->SetActive(false); }, [&] { top->SetActive(true); }},
        {"image disabled", [&] { topImage->SetEnabled(false); }, [&] { topImage->SetEnabled(true); }},
        {"rejected by the hook", [&] { topImage->hitTest = [](Vector2) { return false; }; },
         [&] { topImage->hitTest = nullptr; }},
    };
    for (const Toggle& c : cases) {
        SCOPED_TRACE(c.what);
        c.off();
        EXPECT_EQ(Hit({50, 50})->name, "bottom");
        c.on();
        EXPECT_EQ(Hit({50, 50}), top);
    }

    // A group that ignores its parents is free of a non-blocking ancestor.
    group->blocksRaycasts = false;
    GameObject* child = ImageBox(top, "child", {0, 0}, {100, 100})->gameObject();
    auto* childGroup = child->AddComponent<CanvasGroup>();
    // The child's own group blocks, but a group that does not ignore its parents also obeys the
    // non-blocking one above, so the hit falls through to the bottom.
    EXPECT_EQ(Hit({50, 50})->name, "bottom");
    childGroup->ignoreParentGroups = true;
    EXPECT_EQ(Hit({50, 50}), child);
}

TEST_F(Events, ANonInteractableGroupDisablesItsWidgetsButStillBlocksThePointer) {
    GameObject* canvas = NewCanvas();
    Image* below = ImageBox(canvas, "below", {0, 0}, {300, 300});
    int belowClicks = 0, buttonClicks = 0;
    // The result of Add is detached and not kept, and the handler still runs in the taps further
    // down. Other tests here hold a Subscription for the length of the test instead.
    PointerEventTrigger::On(*below->gameObject())
        .Add(PointerEventKind::Click, [&](PointerEventData&) { ++belowClicks; })
        .Detach();
    GameObject* window = Box(canvas, "window", {0, 0}, {300, 300});
    auto* group = window->AddComponent<CanvasGroup>();
    Image* face = ImageBox(window, "button", {0, 0}, {300, 300});
    face->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++buttonClicks; }).Detach();
    Step();

    // The two flags are independent: interactable decides whether the button reacts, blocks
    // decides who is hit. In the second case the tap reaches the button's face and is lost, so
    // both counts stay 0.
    struct Case {
        const char* what;
        bool interactable, blocks;
        const char* hit;
        int below, button;  // clicks each gets from one tap
    };
    const Case cases[] = {
        {"an ordinary group", true, true, "button", 0, 1},
        {"not interactable: the button is off, the window still covers what is below", false, true, "button", 0, 0},
        {"not blocking: the pointer passes to what is below", true, false, "below", 1, 0},
        {"neither", false, false, "below", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocks;
        Step();
        EXPECT_EQ(Hit({150, 150})->name, c.hit);
        belowClicks = buttonClicks = 0;
        Tap({150, 150});
        EXPECT_EQ(belowClicks, c.below);
        EXPECT_EQ(buttonClicks, c.button);
    }
}

TEST_F(Events, DisabledRaycasterLetsTheCanvasBeTouchedThrough) {
    GameObject* game = NewCanvas("game", 0);
    ImageBox(game, "button", {0, 0}, {100, 100});
    GameObject* overlay = NewCanvas("overlay", 5);
    Image* stripe = ImageBox(overlay, "stripe", {0, 0}, {1080, 1920});
    stripe->color = {0.1f, 0.1f, 0.1f, 0};
    auto* raycaster = overlay->AddComponent<GraphicRaycaster>();
    Step();
    EXPECT_EQ(Hit({50, 50})->name, "stripe") << "an enabled blocker swallows touches";
    // Takes the whole overlay canvas out of the raycast at once, though the stripe itself is still
    // enabled and a raycast target.
    raycaster->SetEnabled(false);
    EXPECT_EQ(Hit({50, 50})->name, "button");
}

TEST_F(Events, HeldPointerEntersCellAfterCellAndExitsThePrevious) {
    Log log;
    GameObject* canvas = NewCanvas();
    GameObject* row = Box(canvas, "row", {0, 0}, {300, 100});
    for (int i = 0; i < 3; ++i) {
        Image* cell = ImageBox(row, std::string(1, static_cast<char>('A' + i)), {i * 100.0f, 0}, {100, 100});
        cell->gameObject()->AddComponent<EventLog>(&log);
    }
    Step();
    input.PointerDown(S({50, 50}));
    input.PointerMove(S({150, 50}), 0, 1);
    input.PointerMove(S({160, 60}), 0, 2);  // staying inside enters nothing
    input.PointerMove(S({250, 50}), 0, 3);
    input.PointerUp(S({250, 50}), 0, 4);
    Step(5);
    // On each move the old cell is left before the new one is entered. A keeps the press although
    // the pointer moved on, so it gets the up; C is where the pointer last was, so it gets the
    // closing exit.
    const Log expected = {"A:enter", "A:down", "A:exit", "B:enter", "B:exit", "C:enter", "A:up", "C:exit"};
    EXPECT_EQ(log, expected) << "up goes to the pressed cell; no click on another cell";
}

TEST_F(Events, ClickNeedsTheReleaseOnThePressedObjectAndCountsWithinOneFrame) {
    Log log;
    GameObject* canvas = NewCanvas();
    ImageBox(canvas, "A", {0, 0}, {100, 100})->gameObject()->AddComponent<EventLog>(&log);
    ImageBox(canvas, "B", {100, 0}, {100, 100})->gameObject()->AddComponent<EventLog>(&log);
    Step();
    auto clicks = [&] {
        return std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.ends_with(":click"); });
    };

    input.PointerDown(S({50, 50}));
    input.PointerUp(S({150, 50}), 0, 1);
    Step(2);
    EXPECT_EQ(clicks(), 0);

    // Out and back in before the release: still a click.
    input.PointerDown(S({50, 50}));
    input.PointerMove(S({150, 50}), 0, 1);
    input.PointerMove(S({50, 50}), 0, 2);
    input.PointerUp(S({50, 50}), 0, 3);
    Step(4);
    EXPECT_EQ(clicks(), 1);
    // The release ends the touch, so the object is also left, and that exit comes after the click.
    EXPECT_EQ(log.back(), "A:exit");
    EXPECT_EQ(log[log.size() - 2], "A:click");

    log.clear();
    // The four events are queued together and played by a single step. Looking only at the
    // pointer's state once per frame would find it released and miss both taps.
    input.PointerDown(S({150, 50}));
    input.PointerUp(S({150, 50}));
    input.PointerDown(S({150, 50}));
    input.PointerUp(S({150, 50}));
    Step();
    EXPECT_EQ(clicks(), 2) << "two taps in one frame";
}

TEST_F(Events, EventsBubbleToTheFirstAncestorThatTakesThem) {
    Log log;
    GameObject* canvas = NewCanvas();
    GameObject* button = ImageBox(canvas, "button", {0, 0}, {200, 200})->gameObject();
    button->AddComponent<EventLog>(&log);
    Image* icon = ImageBox(button, "icon", {50, 50}, {100, 100});
    // A trigger that only listens to enter does not stop the click from bubbling.
    int iconEnters = 0;
    PointerEventTrigger::On(*icon->gameObject())
        .Add(PointerEventKind::Enter, [&](PointerEventData&) { ++iconEnters; })
        .Detach();
    Step();
    Tap({100, 100});
    EXPECT_EQ(iconEnters, 1);
    // Only down, up and click climb from the icon to the button, since the icon's trigger has no
    // handler for them. Enter is no bubbling event: the icon's handler takes it and the button
    // still gets its own.
    const Log expected = {"button:enter", "button:down", "button:up", "button:click", "button:exit"};
    EXPECT_EQ(log, expected) << "enter reaches the hit object and its ancestors alike";
}

TEST_F(Events, MouseHoverEntersAndExitsWithoutAPress) {
    Log log;
    GameObject* canvas = NewCanvas();
    ImageBox(canvas, "A", {0, 0}, {100, 100})->gameObject()->AddComponent<EventLog>(&log);
    Step();
    input.PointerMove(S({50, 50}));
    input.PointerMove(S({500, 500}), 0, 1);
    Step(2);
    EXPECT_EQ(log, (Log{"A:enter", "A:exit"}));
}

TEST_F(Events, HitTestOnSpritePixelsLetsACircleCornerThrough) {
    GameObject* canvas = NewCanvas();
    int below = 0, round = 0;
    Image* under = ImageBox(canvas, "under", {0, 0}, {200, 200});
    PointerEventTrigger::On(*under->gameObject())
        .Add(PointerEventKind::Click, [&](PointerEventData&) { ++below; })
        .Detach();
    Image* circle = ImageBox(canvas, "circle", {0, 0}, {200, 200});
    circle->sprite = Sprites::Circle(100);
    // Read the sprite pixel under the pointer, the way a shaped button does.
    struct SpriteAlphaFilter : Component, IRaycastFilter {
        bool IsRaycastLocationValid(Vector2 screenPoint) override {
            auto* img = GetComponent<Image>();
            const Rect r = RectTransform::LocalRect(*gameObject());
            // Local points are measured from the pivot, so the rect's corner is taken off to count
            // from the rect's edge.
            const Vector2 p = RectTransform::ScreenToLocal(*gameObject(), screenPoint) - Vector2{r.x, r.y};
            // floor rounds a negative result down, while the cast alone would cut -0.5 to 0 and
            // read the first column for a point outside.
            const int px = static_cast<int>(std::floor(img->sprite->Width() * p.x / r.width));
            const int py = static_cast<int>(std::floor(img->sprite->Height() * p.y / r.height));
            return img->sprite->GetPixel(px, py).a > 0;
        }
    };
    circle->gameObject()->AddComponent<SpriteAlphaFilter>();
    PointerEventTrigger::On(*circle->gameObject())
        .Add(PointerEventKind::Click, [&](PointerEventData&) { ++round; })
        .Detach();
    Step();
    Tap({100, 100});
    EXPECT_EQ(round, 1);
    EXPECT_EQ(below, 0);
    Tap({8, 8});  // the transparent corner
    EXPECT_EQ(round, 1);
    EXPECT_EQ(below, 1);

    // The image's own hook sees the same point in local units (from the pivot).
    Vector2 seen;
    circle->hitTest = [&](Vector2 local) {
        seen = local;
        return true;
    };
    Hit({30, 170});
    // The pivot is the lower left corner and the box sits at 0, 0, so local units equal canvas
    // units here.
    EXPECT_NEAR(seen.x, 30, 1e-3);
    EXPECT_NEAR(seen.y, 170, 1e-3);
}

// Takes drags and clicks on the same object, so one log shows where the click falls among the drag
// events. The drag entries hold the horizontal delta cut to a whole number.
class DragLog : public Component, public IBeginDrag, public IDrag, public IEndDrag, public IPointerClick {
public:
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override { log.push_back("drag " + std::to_string(static_cast<int>(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    Log log;
};

TEST_F(Events, DragStartsPastTheThresholdAndEndsOnRelease) {
    GameObject* canvas = NewCanvas();
    Image* pad = ImageBox(canvas, "pad", {0, 0}, {500, 500});
    auto* d = pad->gameObject()->AddComponent<DragLog>();
    Step();
    input.PointerDown(S({100, 100}));
    input.PointerMove(S({105, 100}), 0, 1);  // within 10 px: not yet a drag
    // Begins the drag. Its first delta is 130 - 105 = 25, counted from the previous move and not
    // from the press at 100.
    input.PointerMove(S({130, 100}), 0, 2);
    input.PointerMove(S({140, 100}), 0, 3);
    input.PointerUp(S({140, 100}), 0, 4);
    Step(5);
    EXPECT_EQ(d->log, (Log{"begin", "drag 25", "drag 10", "click", "end"}));

    // A drag taken by a parent ends the child's press: no click on the child.
    Log childLog;
    Image* child = ImageBox(pad->gameObject(), "child", {0, 0}, {100, 100});
    child->gameObject()->AddComponent<EventLog>(&childLog);
    d->log.clear();
    input.PointerDown(S({50, 50}));
    input.PointerMove(S({80, 50}), 0, 1);
    input.PointerUp(S({50, 50}), 0, 2);
    Step(3);
    // One move of 30 is past the threshold at once. The release comes back over the child, which
    // would be a click had the pad not taken the drag; the child still gets its up, exactly once.
    EXPECT_EQ(d->log, (Log{"begin", "drag 30", "end"}));
    EXPECT_EQ(std::count(childLog.begin(), childLog.end(), "child:click"), 0);
    EXPECT_EQ(std::count(childLog.begin(), childLog.end(), "child:up"), 1);
}

TEST_F(Events, AHandlerThatHidesItsObjectGetsNoMoreEvents) {
    Log log;
    GameObject* canvas = NewCanvas();
    Image* img = ImageBox(canvas, "A", {0, 0}, {100, 100});
    img->gameObject()->AddComponent<EventLog>(&log);
    // Hides the object in the middle of the tap. The up, click and exit that would follow are
    // therefore missing from the log.
    Subscription down = PointerEventTrigger::On(*img->gameObject()).Add(PointerEventKind::Down, [&](PointerEventData&) {
        img->gameObject()->SetActive(false);
    });
    Step();
    Tap({50, 50});
    EXPECT_EQ(log, (Log{"A:enter", "A:down"}));
}

TEST_F(Events, PositionsFollowTheScalerOnAnyWindow) {
    Resize(720, 1600);  // canvas 1080 x 2400
    GameObject* canvas = NewCanvas();
    GameObject* top = RectTransform::Create("top right", canvas);
    // Anchor and pivot are both the top right corner, so the box of 100 by 100 units stays there
    // whatever the window's shape.
    RectTransform::Place(*top, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    top->AddComponent<Image>();
    int clicks = 0;
    Subscription click = PointerEventTrigger::On(*top).Add(PointerEventKind::Click, [&](PointerEventData& e) {
        ++clicks;
        EXPECT_NEAR(e.CanvasPosition().x, 1050, 0.1);
        EXPECT_NEAR(e.CanvasPosition().y, 2370, 0.1);
    });
    Step();
    // The scale is 720 / 1080, so 1.5 units make a pixel. The centre lies 50 units, or about 33.3
    // px, from the right edge and from the top.
    EXPECT_NEAR(RectTransform::ScreenCenter(*top).x, 720 - 50 / 1.5f, 1e-3);
    EXPECT_NEAR(RectTransform::ScreenCenter(*top).y, 50 / 1.5f, 1e-3);
    // 30 units from the corner = 20 px.
    input.PointerDown({700, 20});
    input.PointerUp({700, 20}, 0, 1);
    Step(2);
    EXPECT_EQ(clicks, 1);
}
}  // namespace
