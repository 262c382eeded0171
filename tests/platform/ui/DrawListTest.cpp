/*
 * Builds small canvas trees, draws them with Draw() and checks the resulting DrawList: which
 * graphics are in it, in what order and with what pixel values. Components are changed directly
 * between two draws, and the next list has to show the change. Items are looked up by index, so
 * the checks lean on the drawing order of canvases and siblings, and an item count is often
 * asserted first to keep those indices valid. Canvas y grows upward from the bottom while screen y
 * grows downward from the top, hence sums such as 1920 - 600.
 */
#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace {
using Drawing = UiTest;

TEST_F(Drawing, AlphaGroupsMultiplyDownUnlessAGroupIgnoresItsParents) {
    GameObject* canvas = NewCanvas();
    GameObject* outer = Box(canvas, "outer", {0, 0}, {500, 500});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = Box(outer, "inner", {0, 0}, {500, 500});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* deep = ImageBox(inner, "deep", {0, 0}, {10, 10});
    deep->color = {1, 0, 0, 0.8f};
    GameObject* apart = Box(outer, "apart", {0, 0}, {500, 500});
    auto* own = apart->AddComponent<CanvasGroup>();
    own->alpha = 0.9f;
    own->ignoreParentGroups = true;
    ImageBox(apart, "free", {0, 0}, {10, 10});
    auto* disabled = ImageBox(outer, "disabled group", {0, 0}, {10, 10})->gameObject()->AddComponent<CanvasGroup>();
    disabled->alpha = 0;
    // The group sits on the image's own object with alpha 0, so if it still counted while disabled
    // the image would vanish and the item count below would be 2.
    disabled->SetEnabled(false);

    DrawList l = Draw();
    ASSERT_EQ(l.items.size(), 3u);
    // 0.8 of its own times 0.5 for each of the two groups above it is 0.2. Only alpha is scaled;
    // red stays 1.
    EXPECT_NEAR(ImageAt(l, 0).color.a, 0.2f, 1e-5);
    EXPECT_EQ(ImageAt(l, 0).color.r, 1);
    EXPECT_NEAR(ImageAt(l, 1).color.a, 0.9f, 1e-5);
    EXPECT_NEAR(ImageAt(l, 2).color.a, 0.5f, 1e-5) << "a disabled group has no effect";

    // A transparent group leaves its whole subtree out of the list.
    outer->GetComponent<CanvasGroup>()->alpha = 0;
    l = Draw();
    // The item left is "free": its group ignores its parents, so the zero above does not reach it,
    // although it lies inside outer.
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_NEAR(ImageAt(l, 0).color.a, 0.9f, 1e-5);
}

TEST_F(Drawing, ComponentsAddedOrRemovedLaterTakeEffect) {
    GameObject* canvas = NewCanvas();
    GameObject* panel = Box(canvas, "panel", {0, 0}, {100, 100});
    ImageBox(panel, "img", {0, 0}, {10, 10});
    EXPECT_NEAR(ImageAt(Draw(), 0).color.a, 1, 1e-6);
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.25f;
    EXPECT_NEAR(ImageAt(Draw(), 0).color.a, 0.25f, 1e-6);
    Destroy(group);
    // Destroy is given a step before the next draw. DestroyImmediate further down is checked
    // without one.
    Step();
    EXPECT_NEAR(ImageAt(Draw(), 0).color.a, 1, 1e-6);
    // The panel now draws an image of its own besides its child's, so a component added to an
    // object already in the tree counts at the next draw.
    panel->AddComponent<Image>();
    EXPECT_EQ(Draw().items.size(), 2u);
    // A second canvas made mid-run draws at once, and a canvas taken away is gone.
    GameObject* later = NewCanvas("later", 1);
    ImageBox(later, "later img", {0, 0}, {10, 10});
    EXPECT_EQ(Draw().items.size(), 3u);
    engine.DestroyImmediate(later);
    EXPECT_EQ(Draw().items.size(), 2u);
}

TEST_F(Drawing, CanvasesDrawBySortingLayerThenOrderThenHierarchy) {
    GameObject* a = NewCanvas("a", 5, 0);
    GameObject* b = NewCanvas("b", 0, 1);
    GameObject* c = NewCanvas("c", 0, 0);
    GameObject* d = NewCanvas("d", 0, 0);
    // Each canvas's image is told apart by its width.
    float w = 10;
    // The postfix increment gives the canvases widths 10, 11, 12 and 13 in the order a, b, c, d,
    // so a width in the list names its canvas.
    for (GameObject* cv : {a, b, c, d}) ImageBox(cv, cv->name, {0, 0}, {w++, 10});
    DrawList l = Draw();
    ASSERT_EQ(l.items.size(), 4u);
    EXPECT_EQ(ImageAt(l, 0).rect.width, 12);  // c: layer 0, order 0, first in the hierarchy
    EXPECT_EQ(ImageAt(l, 1).rect.width, 13);  // d
    EXPECT_EQ(ImageAt(l, 2).rect.width, 10);  // a: layer 0, order 5
    EXPECT_EQ(ImageAt(l, 3).rect.width, 11);  // b: layer 1

    // A nested canvas that overrides the sorting leaves its parent's run.
    GameObject* nested = Box(c, "nested", {0, 0}, {1, 1});
    nested->AddComponent<Canvas>()->overrideSorting = true;
    nested->GetComponent<Canvas>()->sortingLayerID = 2;
    ImageBox(nested, "top", {0, 0}, {99, 10});
    ImageBox(c, "after nested", {0, 0}, {98, 10});
    l = Draw();
    ASSERT_EQ(l.items.size(), 6u);
    // The whole list is now c 12, 98, d 13, a 10, b 11, nested 99. The sibling made after nested
    // stays in c's run, ahead of d, while layer 2 puts nested behind b's layer 1.
    EXPECT_EQ(ImageAt(l, 1).rect.width, 98);
    EXPECT_EQ(ImageAt(l, 5).rect.width, 99);
}

TEST_F(Drawing, InactiveDisabledAndEmptyGraphicsAreLeftOut) {
    GameObject* canvas = NewCanvas();
    ImageBox(canvas, "shown", {0, 0}, {10, 10});
    ImageBox(canvas, "off", {0, 0}, {10, 10})->gameObject()->SetActive(false);
    ImageBox(canvas, "disabled", {0, 0}, {10, 10})->SetEnabled(false);
    ImageBox(canvas, "clear", {0, 0}, {10, 10})->color = Color::Clear();
    ImageBox(canvas, "no area", {0, 0}, {0, 10});
    ImageBox(canvas, "scaled away", {0, 0}, {10, 10})->gameObject()->transform.localScale = {0, 0, 1};
    Box(canvas, "empty text", {0, 0}, {10, 10})->AddComponent<Text>();
    GameObject* hiddenCanvas = NewCanvas("hidden");
    ImageBox(hiddenCanvas, "under hidden canvas", {0, 0}, {10, 10});
    hiddenCanvas->GetComponent<Canvas>()->SetEnabled(false);
    // A null parent leaves the image outside any canvas, and only graphics under an enabled canvas
    // are drawn.
    ImageBox(nullptr, "no canvas", {0, 0}, {10, 10});
    EXPECT_EQ(Draw().items.size(), 1u);
}

TEST_F(Drawing, ImageItemsCarryRectColourSpriteAndTransform) {
    GameObject* canvas = NewCanvas();
    Image* img = ImageBox(canvas, "img", {100, 200}, {300, 400});
    img->sprite = Sprites::Circle(64);
    img->color = {0.2f, 0.4f, 0.6f, 1};
    DrawList l = Draw();
    ASSERT_EQ(l.items.size(), 1u);
    // The image spans canvas y 200 to 600, so its top edge on screen is 1920 - 600 = 1320. The
    // pivot below is its lower left corner, at 1920 - 200 = 1720.
    ExpectNear(ImageAt(l, 0).rect, 100, 1920 - 600, 300, 400);
    EXPECT_EQ(ImageAt(l, 0).sprite.get(), img->sprite.get());
    EXPECT_EQ(ImageAt(l, 0).color, img->color);
    EXPECT_EQ(ImageAt(l, 0).pivot, (Vector2{100, 1720}));

    // Turned and grown about its pivot (centre).
    GameObject* o = img->gameObject();
    o->rect.pivot = {0.5f, 0.5f};
    o->rect.anchoredPosition = {540, 960};
    o->transform.localEulerAngles = {0, 0, 30};
    o->transform.localScale = {2, 0.5f, 1};
    l = Draw();
    // The rect holds the scaled size, 300 * 2 by 400 * 0.5, centred on the pivot and not turned.
    // The turn is carried separately in rotation, so the rect is no bounding box of the turned
    // image.
    ExpectNear(ImageAt(l, 0).rect, 540 - 300, 960 - 100, 600, 200);
    EXPECT_EQ(ImageAt(l, 0).pivot, (Vector2{540, 960}));
    EXPECT_FLOAT_EQ(ImageAt(l, 0).rotation, -30) << "counter-clockwise in the canvas is clockwise on screen negated";

    // Equal trees give equal lists; a pixel change shows in the sprite version.
    EXPECT_EQ(Draw(), l);
    // Both lists point to the same sprite object, so comparing pointers alone would still find
    // them equal after this write.
    img->sprite->SetPixel(0, 0, {1, 2, 3, 4});
    EXPECT_NE(Draw(), l);
}

struct FillCase {
    const char* what;
    FillMethod method;
    int origin;
    float amount;
    ImageType expectedType;
    float expectedAmount;
    int expectedOrigin;
};

TEST_F(Drawing, FilledImagesCarryTheirFill) {
    // The horizontal fill with origin 3 comes out as 1, while the radial fill keeps its 2: the
    // limit depends on the method. An amount of 1.5 is cut to 1, and a full image needs no fill,
    // so it turns Simple.
    const FillCase cases[] = {
        {"radial quarter from the top", FillMethod::Radial360, 2, 0.25f, ImageType::Filled, 0.25f, 2},
        {"horizontal half", FillMethod::Horizontal, 0, 0.5f, ImageType::Filled, 0.5f, 0},
        {"vertical from the top", FillMethod::Vertical, 1, 0.75f, ImageType::Filled, 0.75f, 1},
        {"origin out of range is clamped", FillMethod::Horizontal, 3, 0.5f, ImageType::Filled, 0.5f, 1},
        {"overfull is whole", FillMethod::Radial360, 0, 1.5f, ImageType::Simple, 1, 0},
    };
    GameObject* canvas = NewCanvas();
    for (const FillCase& c : cases) {
        Image* img = ImageBox(canvas, c.what, {0, 0}, {100, 100});
        img->type = ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = false;
        img->fillAmount = c.amount;
    }
    Image* empty = ImageBox(canvas, "empty ring", {0, 0}, {100, 100});
    empty->type = ImageType::Filled;
    empty->fillAmount = 0;
    const DrawList l = Draw();
    ASSERT_EQ(l.items.size(), std::size(cases)) << "an empty fill draws nothing";
    // Item i belongs to case i because siblings draw in the order they were made. The empty ring
    // was made last and leaves no gap in the indices.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const ImageDraw& d = ImageAt(l, i);
        EXPECT_EQ(d.type, cases[i].expectedType);
        EXPECT_FLOAT_EQ(d.fillAmount, cases[i].expectedAmount);
        // The overfull case has become Simple, so the remaining fill fields are compared only for
        // images that are still Filled.
        if (d.type == ImageType::Filled) {
            EXPECT_EQ(d.fillMethod, cases[i].method);
            EXPECT_EQ(d.fillOrigin, cases[i].expectedOrigin);
            EXPECT_FALSE(d.fillClockwise);
        }
    }
}

TEST_F(Drawing, SlicedBordersScaleWithTheCanvasAndShrinkToFit) {
    Resize(720, 1280);  // two thirds of the reference
    GameObject* canvas = NewCanvas();
    auto sprite = Sprites::RoundedRect(30);
    Image* wide = ImageBox(canvas, "wide", {0, 0}, {600, 300});
    Image* narrow = ImageBox(canvas, "narrow", {0, 0}, {30, 300});
    Image* plain = ImageBox(canvas, "no border", {0, 0}, {30, 300});
    for (Image* i : {wide, narrow, plain}) i->type = ImageType::Sliced;
    wide->sprite = narrow->sprite = sprite;
    plain->sprite = Sprites::Circle(8);
    const DrawList l = Draw();
    ASSERT_EQ(l.items.size(), 3u);
    EXPECT_EQ(ImageAt(l, 0).type, ImageType::Sliced);
    // The scale is 720 / 1080 = 2/3, so the sprite's border of 30 becomes 20 px.
    EXPECT_NEAR(ImageAt(l, 0).sliceBorder.left, 20, 1e-3);
    EXPECT_NEAR(ImageAt(l, 0).sliceBorder.top, 20, 1e-3);
    // 30 units = 20 px wide: the two 20 px borders become 10 px each.
    EXPECT_NEAR(ImageAt(l, 1).sliceBorder.left, 10, 1e-3);
    EXPECT_NEAR(ImageAt(l, 1).sliceBorder.right, 10, 1e-3);
    // Each axis shrinks by itself: the height of 300 units is 200 px, ample for two borders of 20
    // px, so top and bottom keep their size.
    EXPECT_NEAR(ImageAt(l, 1).sliceBorder.bottom, 20, 1e-3);
    EXPECT_EQ(ImageAt(l, 2).type, ImageType::Simple) << "a sprite without border draws simple";
    EXPECT_NEAR(l.canvasScale, 2.0f / 3, 1e-5);
}

TEST_F(Drawing, TextItemsCarrySizesInPixelsAndAlignment) {
    Resize(540, 960);  // half scale
    GameObject* canvas = NewCanvas();
    auto* t = Box(canvas, "label", {100, 100}, {400, 100})->AddComponent<Text>();
    t->text = "Счёт <b>12</b>";
    t->fontSize = 60;
    t->bestFit = true;
    t->minSize = 20;
    t->maxSize = 80;
    t->alignment = TextAnchor::LowerRight;
    t->lineSpacing = 1.2f;
    t->wrap = false;
    t->color = {1, 1, 1, 1};
    t->gameObject()->transform.localScale = {1, 2, 1};
    const DrawList l = Draw();
    ASSERT_EQ(l.items.size(), 1u);
    const TextDraw& d = TextAt(l, 0);
    // The markup is passed on as written, with richText set, and is not taken out of the string
    // here.
    EXPECT_EQ(d.text, "Счёт <b>12</b>");
    EXPECT_FLOAT_EQ(d.fontSize, 60);  // 60 units x 0.5 px x vertical scale 2
    // The limits scale like the font size: 20 * 0.5 * 2 = 20 and 80 * 0.5 * 2 = 80. The horizontal
    // scale of 1 plays no part in them.
    EXPECT_FLOAT_EQ(d.minSize, 20);
    EXPECT_FLOAT_EQ(d.maxSize, 80);
    EXPECT_TRUE(d.bestFit);
    EXPECT_EQ(d.hAlign, HorizontalAlign::Right);
    EXPECT_EQ(d.vAlign, VerticalAlign::Bottom);
    EXPECT_FLOAT_EQ(d.lineSpacing, 1.2f);
    EXPECT_FALSE(d.wrap);
    EXPECT_TRUE(d.richText);
    // Canvas y 100..300 (grown upward from its pivot) at half scale.
    ExpectNear(d.rect, 50, 960 - 150, 200, 100);
}

TEST_F(Drawing, MaskClipsItsSubtree) {
    GameObject* canvas = NewCanvas();
    GameObject* mask = Box(canvas, "mask", {100, 100}, {200, 200});
    mask->AddComponent<RectMask2D>();
    // Relative to the mask's corner, so it covers canvas 150 to 450 on both axes while the mask
    // ends at 300. It sticks out but overlaps, so it stays in the list. "outside" starts at x 500,
    // has no overlap and is dropped.
    ImageBox(mask, "inside", {50, 50}, {300, 300});
    ImageBox(mask, "outside", {400, 0}, {50, 50});
    ImageBox(canvas, "unclipped", {0, 0}, {10, 10});
    const DrawList l = Draw();
    ASSERT_EQ(l.items.size(), 2u);
    ASSERT_TRUE(ImageAt(l, 0).clip.has_value());
    // The clip is the mask's own rect, 100 to 300 in canvas units, and not its overlap with the
    // image.
    ExpectNear(*ImageAt(l, 0).clip, 100, 1920 - 300, 200, 200);
    EXPECT_FALSE(ImageAt(l, 1).clip.has_value());
}
}  // namespace
