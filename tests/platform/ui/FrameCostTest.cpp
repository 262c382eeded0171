// What a frame at rest costs the UI: the canvases are looked for only when the hierarchy
// changed, the draw list reuses the layout after the late updates when nothing moved in
// the hierarchy since; what changes still shows in the very frame it changed.
#include <cstdlib>
#include <functional>
#include <string>
#include <new>

#include "UiTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

// Counts the heap allocations made while g_counting is set.
namespace {
bool g_counting = false;
std::size_t g_allocations = 0;
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using FrameCost = UiTest;

// A placed image under `parent`, lower-left corner at `at` (as UiTest::ImageBox).
GameObject* PlacedImage(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject* o = RectTransform::Create(name, parent);
    RectTransform::Place(*o, {0, 0}, {0, 0}, at, size);
    o->AddComponent<Image>();
    return o;
}

// Draws every frame, as the program does, and keeps the frame's list.
struct DrawEveryFrame {
    DrawList list;
    Subscription hook;
    explicit DrawEveryFrame(Engine& e) {
        hook = e.AddFrameHook(FramePhase::Draw, [this, &e] { BuildDrawList(e, list); });
    }
};

TEST_F(FrameCost, AtRestTheCanvasesAreNotLookedForAgainAndTheDrawReusesTheLayout) {
    DrawEveryFrame drawing(engine);
    GameObject* canvas = NewCanvas();
    ImageBox(canvas, "img", {10, 10}, {20, 20});
    Step(2);
    UiSystem& ui = UiSystem::Get();
    const uint64_t searches = ui.CanvasSearches(), passes = ui.LayoutPasses();
    const uint64_t skips = ui.LayoutSkips();
    Step(10);
    EXPECT_EQ(ui.CanvasSearches(), searches) << "nothing in the hierarchy changed";
    EXPECT_EQ(ui.LayoutPasses(), passes) << "nothing a pass reads changed; none for the draw either";
    EXPECT_EQ(ui.LayoutSkips() - skips, 20u) << "after the events and after the late updates";
    ASSERT_EQ(drawing.list.items.size(), 1u);
}

// Writes one layout input directly, the way game code does, in its LateUpdate of frame 3.
class WritesALayoutInput : public Component {
public:
    std::function<void()> write;
    int frames = 0;

protected:
    void LateUpdate() override {
        if (++frames == 3 && write) write();
    }
};

// Every input the pass reads, written between two passes, is laid out in that frame's draw
// list: the skip of an unchanged pass never keeps a stale layout.
TEST_F(FrameCost, ALayoutInputWrittenDirectlyIsLaidOutInTheSameFrame) {
    // `group` is a row of `first` and `second`; `loose` stands on its own.
    using Write = std::function<void(GameObject & group, GameObject & first, GameObject & loose)>;
    struct Case {
        const char* what;
        Write write;
    };
    const Case cases[] = {
        {"anchored position", [](GameObject&, GameObject&, GameObject& o) { o.rect.anchoredPosition.x += 7; }},
        {"local position", [](GameObject&, GameObject&, GameObject& o) { o.transform.localPosition.y += 9; }},
        {"size delta", [](GameObject&, GameObject&, GameObject& o) { o.rect.sizeDelta.x += 5; }},
        {"pivot",
         [](GameObject&, GameObject&, GameObject& o) {
             o.rect.pivot = {0, 0};
         }},
        {"anchors",
         [](GameObject&, GameObject&, GameObject& o) {
             o.rect.anchorMin = o.rect.anchorMax = {1, 1};
         }},
        {"a grouped sibling hidden", [](GameObject&, GameObject& a, GameObject&) { a.SetActive(false); }},
        {"the group's spacing",
         [](GameObject& g, GameObject&, GameObject&) { g.GetComponent<HorizontalLayoutGroup>()->spacing = 30; }},
        {"the group's padding",
         [](GameObject& g, GameObject&, GameObject&) { g.GetComponent<HorizontalLayoutGroup>()->padding.left = 11; }},
        {"the group's alignment",
         [](GameObject& g, GameObject&, GameObject&) {
             g.GetComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::MiddleRight;
         }},
        {"a layout element's width",
         [](GameObject&, GameObject& a, GameObject&) { a.GetComponent<LayoutElement>()->preferredWidth = 80; }},
    };
    DrawEveryFrame drawing(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* canvas = NewCanvas();
        GameObject* group = Box(canvas, "row", {100, 100}, {400, 100});
        auto* row = group->AddComponent<HorizontalLayoutGroup>();
        row->childControlWidth = row->childForceExpandWidth = false;
        GameObject* first = PlacedImage(group, "first", {0, 0}, {50, 50});
        first->AddComponent<LayoutElement>()->preferredWidth = 50;
        PlacedImage(group, "second", {0, 0}, {50, 50});
        GameObject* loose = PlacedImage(canvas, "loose", {600, 600}, {40, 40});
        auto* writer = canvas->AddComponent<WritesALayoutInput>();
        writer->write = [&c, group, first, loose] { c.write(*group, *first, *loose); };
        Step(2);
        const uint64_t skips = UiSystem::Get().LayoutSkips();
        Step();  // frame 3: the write, in the late updates
        EXPECT_GT(UiSystem::Get().LayoutSkips(), skips) << "the pass after the events had nothing new";
        const DrawList thatFrame = drawing.list;
        Step();
        const DrawList nextFrame = drawing.list;
        // What a full layout from scratch says about the same tree.
        UiSystem::Get().Layout();
        DrawList fresh;
        BuildDrawList(engine, fresh);
        EXPECT_EQ(thatFrame, fresh) << "laid out in the frame of the write";
        EXPECT_EQ(nextFrame, fresh);
        engine.DestroyImmediate(canvas);
        Step();
    }
}

// Made in Update, moved in LateUpdate, or built by a scene load after the late updates:
// each is laid out in the draw list of that same frame.
class MakesAndMoves : public Component {
public:
    GameObject* canvas = nullptr;
    GameObject* made = nullptr;
    bool loadScene = false;

protected:
    void Update() override {
        if (!made) made = PlacedImage(canvas, "made", {100, 100}, {10, 10});
    }
    void LateUpdate() override {
        if (made) made->rect.anchoredPosition = {200, 300};
        if (loadScene) {
            loadScene = false;
            Engine::Current().LoadScene("Next");
        }
    }
};

TEST_F(FrameCost, WhatChangesInAFrameIsLaidOutInThatFramesDrawList) {
    DrawEveryFrame drawing(engine);
    engine.RegisterScene("Next", [] {
        GameObject* c = RectTransform::Create("next canvas", nullptr);
        c->AddComponent<Canvas>();
        PlacedImage(c, "fresh", {400, 500}, {30, 30});
    });
    GameObject* canvas = NewCanvas();
    auto* m = canvas->AddComponent<MakesAndMoves>();
    m->canvas = canvas;
    Step(2);
    ASSERT_EQ(drawing.list.items.size(), 1u);
    const ImageDraw& moved = std::get<ImageDraw>(drawing.list.items[0]);
    EXPECT_EQ(moved.rect.x, 200);  // canvas unit = pixel on the default window
    EXPECT_EQ(moved.rect.y, 1920 - 300 - 10);

    m->loadScene = true;
    Step();
    ASSERT_EQ(drawing.list.items.size(), 1u);
    const ImageDraw& fresh = std::get<ImageDraw>(drawing.list.items[0]);
    EXPECT_EQ(fresh.rect.x, 400);
    EXPECT_EQ(fresh.rect.y, 1920 - 500 - 30);
}

// A frame in which nothing changes allocates nothing: layout, the canvas list, the alpha
// groups, the draw list with images and texts, nested canvases sorted by order.
TEST_F(FrameCost, AFrameAtRestAllocatesNothing) {
    DrawEveryFrame drawing(engine);
    GameObject* canvas = NewCanvas("main", 0);
    GameObject* panel = Box(canvas, "panel", {0, 0}, {500, 500});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    ImageBox(panel, "img", {10, 10}, {20, 20});
    Text* label = Box(panel, "label", {0, 100}, {400, 80})->AddComponent<Text>();
    label->text = "a label longer than a short string's buffer";
    GameObject* nested = Box(panel, "nested", {0, 200}, {100, 100});
    auto* own = nested->AddComponent<Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = 3;
    ImageBox(nested, "on top", {0, 0}, {10, 10});
    NewCanvas("behind", -1);
    Step(3);
    ASSERT_EQ(drawing.list.items.size(), 3u);
    g_allocations = 0;
    g_counting = true;
    Step(5);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0u);
    EXPECT_EQ(drawing.list.items.size(), 3u);
}

}  // namespace
