/*
 * Checks where layout puts UI rectangles. Each test builds a small tree under a canvas, steps the
 * engine so that a layout pass runs, then compares world rectangles or positions with values
 * worked out by hand in canvas units. On the default window the canvas is 1080 x 1920 with y
 * growing upward, and the expected numbers rest on that unless the test resizes. Changes made to a
 * rectangle, a transform or a group after a step show in world space only after the next one, so
 * edits and checks alternate with steps.
 */
#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"

namespace {
using Layout = UiTest;

// One row of the anchor table. The size is the anchor span times the parent's size plus sizeDelta;
// the pivot lands at the anchor point plus the anchored position. For "centred" the anchor is
// (540, 960), the pivot goes to (640, 910), and half of 200 x 100 taken off gives the corner (540,
// 860). For "top bar" the width is 1080 - 100 = 980 and the top edge is 1920 - 100 = 1820, so the
// corner is at y 1620.
struct AnchorCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect world;  // expected, canvas space
};

TEST_F(Layout, AnchorsPivotsAndStretchPlaceTheRectangle) {
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, {540, 860, 200, 100}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
        {"pivot at the lower-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {10, 10}, {540, 960, 10, 10}},
        {"full stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 1040, 1860}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-100, 200}, {50, 1620, 980, 200}},
    };
    GameObject* canvas = NewCanvas();
    for (const AnchorCase& c : cases) {
        GameObject* o = RectTransform::Create(c.what, canvas);
        o->rect = {c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta};
    }
    // One pass lays out all the cases together. The children were created in table order, so the
    // index of a case is also the index of its child below.
    Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Rect& w = cases[i].world;
        ExpectNear(RectTransform::WorldRect(*canvas->Child(i)), w.x, w.y, w.width, w.height);
    }
}

TEST_F(Layout, OffsetsAndNestedRectanglesFollowTheParent) {
    GameObject* canvas = NewCanvas();
    GameObject* panel = RectTransform::Create("panel", canvas);
    RectTransform::Stretch(*panel, {100, 200, 300, 400});  // left, right, top, bottom
    // Offsets run from the anchors to the corners, so the lower-left one holds the left and bottom
    // insets as they are, while the upper-right one holds the right and top insets negated.
    EXPECT_EQ(RectTransform::OffsetMin(*panel), (Vector2{100, 400}));
    EXPECT_EQ(RectTransform::OffsetMax(*panel), (Vector2{-200, -300}));
    GameObject* child = RectTransform::Create("child", panel);
    child->rect.anchorMin = {0.5f, 0};
    child->rect.anchorMax = {1, 0.5f};
    // With these anchors the child spans 390 x 610 of the 780 x 1220 panel; the two offsets take
    // 10 off each side and leave 370 x 590.
    RectTransform::SetOffsetMin(*child, {10, 10});
    RectTransform::SetOffsetMax(*child, {-10, -10});
    Step();
    ExpectNear(RectTransform::WorldRect(*panel), 100, 400, 780, 1220);
    // The child covers the panel's lower-right quarter less 10 on each side.
    ExpectNear(RectTransform::WorldRect(*child), 100 + 390 + 10, 400 + 10, 370, 590);
    // SetSize takes the final size, not a sizeDelta. The anchors still span 390 x 610 here, so a
    // size of 100 x 100 means a sizeDelta of (-290, -510).
    RectTransform::SetSize(*child, {100, 100});
    Step();
    EXPECT_NEAR(RectTransform::Size(*child).x, 100, 1e-3);
    EXPECT_NEAR(RectTransform::Size(*child).y, 100, 1e-3);
}

// A position can be written in three ways: local, anchored or world. The layout has to notice
// which one changed since the last pass and bring the others into line, rather than let a stale
// anchored position overwrite what code has just set.
TEST_F(Layout, LocalPositionSetByCodeIsKeptAndAnchoredPositionFollows) {
    GameObject* canvas = NewCanvas();
    GameObject* board = RectTransform::Create("board", canvas);
    // The board's pivot is its centre, at (540, 960 - 200) = (540, 760) in the world. The cell's
    // expected world positions are counted from that point.
    RectTransform::Place(*board, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {1000, 1000});
    Step();
    // A cell placed by code the way the board does it: a local position from the centre.
    GameObject* cell = RectTransform::Create("cell", board);
    cell->rect.sizeDelta = {90, 90};
    cell->transform.localPosition = {-405, -405, 0};
    Step();
    EXPECT_EQ(cell->transform.localPosition, (Vector3{-405, -405, 0}));
    EXPECT_EQ(cell->rect.anchoredPosition, (Vector2{-405, -405}));
    EXPECT_NEAR(cell->WorldPosition().x, 540 - 405, 1e-3);
    EXPECT_NEAR(cell->WorldPosition().y, 760 - 405, 1e-3);

    // Moved by its anchored position: the local position follows.
    cell->rect.anchoredPosition = {0, 0};
    Step();
    EXPECT_EQ(cell->transform.localPosition, (Vector3{0, 0, 0}));

    // Moved in world space (a tween): the layout keeps it there.
    cell->SetWorldPosition({600, 700, 0});
    Step();
    EXPECT_NEAR(cell->WorldPosition().x, 600, 1e-3);
    EXPECT_NEAR(cell->WorldPosition().y, 700, 1e-3);
    // The world target minus the board's centre: 600 - 540 = 60 and 700 - 760 = -60.
    EXPECT_NEAR(cell->rect.anchoredPosition.x, 60, 1e-3);
    EXPECT_NEAR(cell->rect.anchoredPosition.y, -60, 1e-3);
}

// A copy starts with both positions of an item that has already been laid out. Whichever of the
// two is written before the copy's first pass must win, and a copy with neither written falls back
// on its anchoring.
TEST_F(Layout, CopiesOfLiveObjectsTakeWhicheverPositionCodeMoved) {
    GameObject* canvas = NewCanvas();
    GameObject* list = Box(canvas, "list", {100, 100}, {400, 400});
    Image* item = ImageBox(list, "item", {50, 60}, {10, 10});
    Step();
    GameObject* byLocal = Instantiate(*item->gameObject(), list);
    byLocal->transform.localPosition = {0, 0, 0};  // as a pool puts a fresh item
    GameObject* byAnchor = Instantiate(*item->gameObject(), list);
    byAnchor->rect.anchoredPosition = {300, 300};
    // Under a new parent the anchored (50, 60) counts from the canvas corner, so the copy lands at
    // (50, 60) and not at the (150, 160) where the original stands inside the list.
    GameObject* untouched = Instantiate(*item->gameObject(), canvas);  // keeps its anchoring
    Step();
    EXPECT_EQ(byLocal->transform.localPosition, (Vector3{0, 0, 0}));
    // The list and the item both have their pivot at the lower-left, so a zero local position puts
    // the copy's corner on the list's corner, at x 100.
    EXPECT_NEAR(RectTransform::WorldRect(*byLocal).x, 100, 1e-3) << "on the list's pivot";
    EXPECT_NEAR(RectTransform::WorldRect(*byAnchor).x, 400, 1e-3);
    EXPECT_NEAR(RectTransform::WorldRect(*untouched).x, 50, 1e-3);
    EXPECT_NEAR(RectTransform::WorldRect(*untouched).y, 60, 1e-3);
}

// The object is built and stepped only once, so Start can see the right position only if layout
// has run earlier in that same frame. The pivot sits 100 in from the corner (1080, 1920), at (980,
// 1820); the object's size plays no part.
TEST_F(Layout, PositionsAreLaidOutBeforeStartRuns) {
    struct ReadsInStart : Component {
        Vector3 seen;
        void Start() override { seen = gameObject()->WorldPosition(); }
    };
    GameObject* canvas = NewCanvas();
    GameObject* o = RectTransform::Create("o", canvas);
    RectTransform::Place(*o, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {50, 50});
    auto* r = o->AddComponent<ReadsInStart>();
    Step();
    EXPECT_NEAR(r->seen.x, 980, 1e-3);
    EXPECT_NEAR(r->seen.y, 1820, 1e-3);
}

// A window size and what the scaler should make of it. The scale is the smaller of w / 1080 and h
// / 1920, the canvas is the window divided by it, and the reference origin is half of the room
// left over. For 720 x 1600 the ratios are 0.667 and 0.833, so the canvas is 1080 x 2400 and the
// origin is (2400 - 1920) / 2 = 240 up.
struct ScalerCase {
    int w, h;
    float scale;
    Vector2 canvas, referenceOrigin;
};

TEST_F(Layout, ScalerKeepsTheWholeReferenceCanvasVisibleAndCentred) {
    const ScalerCase cases[] = {
        {1080, 1920, 1, {1080, 1920}, {0, 0}},
        {720, 1600, 0.6667f, {1080, 2400}, {0, 240}},
        {2560, 1440, 0.75f, {3413.33f, 1920}, {1166.67f, 0}},
    };
    GameObject* canvas = NewCanvas();
    Image* full = ImageBox(canvas, "full", {0, 0}, {0, 0});
    // Stretched to the canvas, this image must cover the whole window at any shape, while the
    // fixed 1080 x 1920 one below must stay centred and entirely visible.
    RectTransform::Stretch(*full->gameObject());
    GameObject* ref = RectTransform::Create("reference", canvas);
    RectTransform::Place(*ref, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    ref->AddComponent<Image>();
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Resize(c.w, c.h);
        EXPECT_NEAR(CanvasScaler::Scale(), c.scale, 1e-3);
        EXPECT_NEAR(CanvasScaler::CanvasSize().x, c.canvas.x, 0.05);
        EXPECT_NEAR(CanvasScaler::CanvasSize().y, c.canvas.y, 0.05);
        EXPECT_NEAR(CanvasScaler::ReferenceOrigin().x, c.referenceOrigin.x, 0.05);
        EXPECT_NEAR(CanvasScaler::ReferenceOrigin().y, c.referenceOrigin.y, 0.05);
        // The round trip alone would pass even if both conversions forgot to flip y, so the last
        // check of the three ties the canvas y to the distance from the window's bottom edge.
        const Vector2 p = CanvasScaler::ScreenToCanvas({100, 50});
        const Vector2 back = CanvasScaler::CanvasToScreen(p);
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 50, 1e-3);
        EXPECT_NEAR(p.y * CanvasScaler::Scale(), c.h - 50, 1e-2) << "screen y runs downward";

        const DrawList l = Draw();
        ASSERT_EQ(l.items.size(), 2u);
        ExpectNear(ImageAt(l, 0).rect, 0, 0, static_cast<float>(c.w), static_cast<float>(c.h), 0.05f);
        const float rw = 1080 * c.scale, rh = 1920 * c.scale;
        // The table rounds 2/3 to 0.6667, which makes rh 1280.06 instead of 1280. That is already
        // beyond the 0.05 used for the full image, hence the wider tolerance.
        ExpectNear(ImageAt(l, 1).rect, (c.w - rw) / 2, (c.h - rh) / 2, rw, rh, 0.2f);
    }
}

TEST_F(Layout, ResizeMovesAnchoredObjectsWithTheirAnchors) {
    GameObject* canvas = NewCanvas();
    GameObject* corner = RectTransform::Create("corner", canvas);
    RectTransform::Place(*corner, {1, 0}, {1, 0}, {-20, 20}, {100, 100});
    Step();
    EXPECT_NEAR(RectTransform::WorldRect(*corner).XMax(), 1060, 1e-3);
    // The scale stays 1 because the height still limits it, so only the canvas width changes. The
    // right edge goes from 1080 - 20 to 1440 - 20.
    Resize(1440, 1920);  // wider window: the canvas grows to 1440 units
    EXPECT_NEAR(RectTransform::WorldRect(*corner).XMax(), 1420, 1e-3);
    // A resize recomputes the world place from the anchoring and must not write back into it.
    EXPECT_EQ(corner->rect.anchoredPosition, (Vector2{-20, 20}));
}

TEST_F(Layout, GridPlacesCellsRowByRowFromTheUpperLeft) {
    GameObject* canvas = NewCanvas();
    GameObject* grid = Box(canvas, "grid", {100, 1000}, {400, 600});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->padding = {20, 0, 30, 0};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    // The 1 x 1 sizes are there to be overridden: the grid gives each active child its cell size.
    for (int i = 0; i < 5; ++i) Box(grid, "c" + std::to_string(i), {0, 0}, {1, 1});
    GameObject* hidden = Box(grid, "hidden", {0, 0}, {1, 1});
    hidden->SetActive(false);
    Box(grid, "c5", {0, 0}, {1, 1});
    Step();
    // Top of the grid is at y = 1600; padding 20 left, 30 top.
    const float top = 1600 - 30;
    // Columns are 100 + 10 = 110 apart and rows 50 + 5 = 55. The y values are top edges, which is
    // why they are compared with YMax.
    const Vector2 expected[] = {{120, top}, {230, top}, {340, top}, {120, top - 55}, {230, top - 55}};
    for (int i = 0; i < 5; ++i) {
        const Rect r = RectTransform::WorldRect(*grid->Child(static_cast<std::size_t>(i)));
        EXPECT_NEAR(r.x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(r.YMax(), expected[i].y, 1e-3) << i;
        EXPECT_NEAR(r.width, 100, 1e-3);
        EXPECT_NEAR(r.height, 50, 1e-3);
    }
    // The inactive child is skipped: the next active one takes its place.
    EXPECT_NEAR(RectTransform::WorldRect(*grid->Child(6)).x, 340, 1e-3);

    // Centred block: 3 columns = 320 wide in 380 inner width, 2 rows = 105 high in 570.
    g->childAlignment = TextAnchor::MiddleCenter;
    Step();
    // The column block leaves 380 - 320 = 60 free, so it moves right by 30. The six active cells
    // make two rows; the hidden child counts for neither.
    EXPECT_NEAR(RectTransform::WorldRect(*grid->Child(0)).x, 100 + 20 + 30, 1e-3);
    EXPECT_NEAR(RectTransform::WorldRect(*grid->Child(0)).YMax(), 1600 - 30 - (570 - 105) / 2.0f, 1e-3);
}

TEST_F(Layout, HorizontalGroupSharesTheWidthAndFillsTheHeight) {
    GameObject* canvas = NewCanvas();
    GameObject* row = RectTransform::Create("row", canvas);
    RectTransform::Stretch(*row);
    // No field is set, so this checks the group's defaults: it controls the children's sizes and
    // expands them. The 5 x 5 boxes become 1080 / 9 = 120 wide and as tall as the row.
    row->AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 9; ++i) Box(row, "stripe", {0, 0}, {5, 5});
    Step();
    for (int i = 0; i < 9; ++i) {
        const Rect r = RectTransform::WorldRect(*row->Child(static_cast<std::size_t>(i)));
        EXPECT_NEAR(r.x, i * 120.0f, 1e-2);
        EXPECT_NEAR(r.width, 120, 1e-2);
        EXPECT_NEAR(r.y, 0, 1e-2);
        EXPECT_NEAR(r.height, 1920, 1e-2);
    }
}

TEST_F(Layout, HorizontalGroupWithoutControlAlignsFixedChildren) {
    GameObject* canvas = NewCanvas();
    GameObject* row = Box(canvas, "row", {0, 0}, {1000, 200});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    // With control and expansion off, the group only moves the children and leaves their sizes as
    // they were made.
    h->childControlWidth = h->childControlHeight = false;
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    h->spacing = 20;
    h->padding = {10, 10, 0, 0};
    h->childAlignment = TextAnchor::MiddleCenter;
    Box(row, "a", {0, 0}, {100, 50});
    Box(row, "b", {0, 0}, {200, 80});
    Step();
    // 320 wide in 980: starts at 10 + 330.
    ExpectNear(RectTransform::WorldRect(*row->Child(0)), 340, 75, 100, 50);
    // The second child starts after the first and the spacing, 340 + 100 + 20. Each child is
    // centred vertically by its own height: (200 - 80) / 2 = 60 here, 75 for the first.
    ExpectNear(RectTransform::WorldRect(*row->Child(1)), 460, 60, 200, 80);

    // Controlling the width: preferred sizes first, the rest to the flexible child.
    h->childControlWidth = true;
    row->Child(0)->AddComponent<LayoutElement>()->preferredWidth = 300;
    row->Child(1)->AddComponent<LayoutElement>()->flexibleWidth = 1;
    Step();
    EXPECT_NEAR(RectTransform::WorldRect(*row->Child(0)).width, 300, 1e-3);
    EXPECT_NEAR(RectTransform::WorldRect(*row->Child(1)).width, 980 - 300 - 20, 1e-3);
    // The flexible child takes all the spare width, so the centring has nothing left to share out
    // and the row starts right at the left padding.
    EXPECT_NEAR(RectTransform::WorldRect(*row->Child(1)).x, 10 + 300 + 20, 1e-3);
}
}  // namespace
