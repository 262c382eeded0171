/*
 * Pins down the results of the KLab and KExt helpers for strings, random picks, the object tree,
 * colours and vectors. Most of the string and colour rules are tables of input and expected
 * output, so an edge case is one row. The random and object tests build an Engine of their own
 * first, while the others call the helpers without one. Destroyed children leave the tree only
 * when the engine steps, so those tests step before counting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/KExt.h"
#include "services/KLab.h"

namespace {
using Strings = std::vector<std::string>;

TEST(KLabStrings, ParseString) {
    struct Case {
        std::string text, sep;
        Strings expected;
    };
    // Leading blanks of a piece are dropped and trailing ones kept, so " a ,b" gives "a " and "b".
    // An empty piece stays at the start or in the middle but not at the end. The separator is one
    // character, not one byte: "т" splits although it takes two bytes in UTF-8, while "::" does
    // not split at all.
    const std::vector<Case> cases = {
        {"a, b,c", ",", {"a", "b", "c"}},
        {" a ,b", ",", {"a ", "b"}},
        {",a", ",", {"", "a"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {"a,b, ", ",", {"a", "b"}},
        {"   ", ",", {}},
        {"abc", "", {"abc"}},
        {"a::b", "::", {"a::b"}},
        {"да;нет", ";", {"да", "нет"}},
        {"x;привет",
         "т",
         {
             "x;приве",
         }},
    };
    for (const Case& c : cases) EXPECT_EQ(KLab::ParseString(c.text, c.sep), c.expected) << "'" << c.text << "'";

    // Capture starts after the table, so its cases are not counted. The count of 1 after both
    // calls means that only the empty source logged an error.
    LogCapture logs;
    EXPECT_TRUE(KLab::ParseString("", ",").empty());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Источник, пустая строка"));
    KLab::ParseString("   ", ",");
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u) << "blanks are no empty source";
}

TEST(KLabStrings, TimeString) {
    struct Case {
        float time;
        int kol;
        const char* expected;
    };
    // With kol 0 the time is rounded to whole seconds, halves away from zero. With 1 the minutes
    // are rounded down and the seconds cut toward zero, so -61.5 gives -2 and -1. With 2 rounded
    // hundredths follow without carrying over, so 0.999 ends in 100.
    const std::vector<Case> cases = {
        {59.5f, 0, "60"},
        {0.5f, 0, "1"},
        {2.4f, 0, "2"},
        {-0.5f, 0, "-1"},
        {-0.4f, 0, "0"},
        {125.7f, 1, "02:05"},
        {6000, 1, "100:00"},
        {0, 1, "00:00"},
        {59.99f, 1, "00:59"},
        {-0.01f, 1, "-01:00"},
        {-61.5f, 1, "-02:-01"},
        {65.25f, 2, "01:05:25"},
        {0.999f, 2, "00:00:100"},
        {3600, 1, "60:00"},
        {1.5f, 3, "1.5"},
        {100, 7, "100"},
        {0.1f, -1, "0.1"},
        {1234567, 9, "1234567"},
        {12345678, 9, "1.234568E+07"},
        {0.00001f, 9, "1E-05"},
        {0.0001f, 9, "0.0001"},
        {-2.25f, 5, "-2.25"},
    };
    // The other kol values in the table print the plain number with up to seven significant
    // digits, so 12345678 becomes 1.234568E+07. Exponent form also starts below 0.0001.
    for (const Case& c : cases) EXPECT_EQ(KLab::TimeString(c.time, c.kol), c.expected) << c.time << " kol " << c.kol;
}

TEST(KLabStrings, StringFloat) {
    // Digits and the first dot are kept, other characters are skipped, and a second dot ends the
    // scan: "abc12.5.6x" gives "12.5" and "..5" gives ".". A comma is skipped like a letter, so "1
    // 000,5" gives "10005".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc12.5.6x", "12.5"}, {"..5", "."}, {"x", ""}, {"x1.2.3", "1.2"}, {"", ""}, {"7", "7"}, {"1 000,5", "10005"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(KLab::StringFloat(in), out) << in;
}

TEST(KLabRandom, PicksAndBounds) {
    Engine engine{EngineOptions{3}};
    EXPECT_TRUE(KLab::Rbool(1));
    int heads = 0;
    for (int i = 0; i < 4000; ++i) heads += KLab::Rbool(0.5f);
    // The standard deviation for 4000 even draws is about 32, so a margin of 200 leaves room for
    // chance but not for a skewed pick.
    EXPECT_NEAR(heads, 2000, 200);
    for (int i = 0; i < 200; ++i) {
        const float v = KLab::GetRandValueInRange({3, 5});
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 5);
    }
    // An empty list of pointers gives null, so callers can test the result.
    EXPECT_EQ(KLab::RandomElement(std::vector<GameObject*>{}), nullptr);
    EXPECT_EQ(KLab::RandomElement(std::vector<int>{9}), 9);
    std::map<int, int> hits;
    for (int i = 0; i < 600; ++i) ++hits[KLab::RandomElement(std::vector<int>{1, 2, 3})];
    EXPECT_EQ(hits.size(), 3u) << "the last element can be picked too";
}

TEST(KLabRandom, MixListDrawsPartnersFromTheWholeList) {
    // Drawing each partner from the whole list makes 27 equally likely paths over 6
    // orders, so the orders are not equally likely: 4, 5, 5, 5, 4, 4 out of 27.
    Engine engine{EngineOptions{11}};
    std::map<std::vector<int>, int> seen;
    const int trials = 54000;
    for (int i = 0; i < trials; ++i) {
        std::vector<int> v{0, 1, 2};
        KLab::MixList(v);
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 6u);
    const std::map<std::vector<int>, int> expected27 = {{{0, 1, 2}, 4}, {{0, 2, 1}, 5}, {{1, 0, 2}, 5},
                                                        {{1, 2, 0}, 5}, {{2, 0, 1}, 4}, {{2, 1, 0}, 4}};
    // An even shuffle would give each order 9000 of the 54000 trials. Here 4/27 means 8000 and
    // 5/27 means 10000, so a margin of 400 tells the two kinds of shuffle apart.
    for (auto& [order, n] : expected27) EXPECT_NEAR(seen[order], trials * n / 27, 400);
}

TEST(KLabObjects, HierarchyHelpers) {
    Engine engine{EngineOptions{1}};
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root);
    GameObject* b = GameObject::Create("B", root);
    GameObject* deep = GameObject::Create("Info", a);
    deep->SetActive(false);
    GameObject* info2 = GameObject::Create("Info", b);

    EXPECT_EQ(KLab::FindChildObj(root, "Info"), deep) << "depth first, inactive included";
    EXPECT_EQ(KLab::FindChildObj(root, "Root"), root);
    EXPECT_EQ(KLab::FindChildObj(root, "info"), nullptr) << "case-sensitive";
    (void)info2;

    // The result is a position in the list passed in, not a sibling index. A comes before B under
    // the root and is second in the list, giving 1; B alone gives 0 although it is the root's
    // second child.
    EXPECT_EQ(KLab::FirstSubling({b, a}), 1);
    EXPECT_EQ(KLab::FirstSubling({b}), 0);

    // The second argument is the child to spare; null, as further down, spares none.
    KLab::DestroyAllChild(root, a);
    EXPECT_EQ(root->ChildCount(), 2u) << "destruction waits for the end of the frame";
    engine.Step(0.016);
    ASSERT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(root->Child(0), a);
    KLab::DestroyAllChild(root, nullptr);
    engine.Step(0.016);
    EXPECT_EQ(root->ChildCount(), 0u);
}

TEST(KLabObjects, NearestTransformToPoint) {
    Engine engine{EngineOptions{1}};
    GameObject* p = GameObject::Create("P");
    GameObject* q = GameObject::Create("Q");
    GameObject* far = GameObject::Create("Far");
    p->transform.localPosition = {1, 0, 5};
    q->transform.localPosition = {-1, 0, 0};
    far->transform.localPosition = {10, 0, 0};
    // With true the z axis is ignored, so P at (1, 0, 5) and Q at (-1, 0, 0) are both 1 away. With
    // false z counts: from (0, 0, 5) P is still 1 away, but Q is about 5.1 and beyond the limit of
    // 3.
    EXPECT_EQ(KLab::NearestTransformToPoint({p, q, far}, {0, 0, 0}, 3, true), q) << "same distance: the later wins";
    EXPECT_EQ(KLab::NearestTransformToPoint({p, q, far}, {0, 0, 5}, 3, false), p);
    EXPECT_EQ(KLab::NearestTransformToPoint({far}, {0, 0, 0}, 3, true), nullptr);
    EXPECT_EQ(KLab::NearestTransformToPoint({q}, {0, 0, 0}, 1, true), q) << "maxDist is inclusive";
}

TEST(KLabObjects, SpawnObjPlacesTheCopy) {
    Engine engine{EngineOptions{1}};
    Prefab prefab("Dot", [](GameObject& g) { g.transform.localEulerAngles = {0, 0, 45}; });
    GameObject* parent = GameObject::Create("Parent");
    parent->transform.localPosition = {100, 0, 0};
    GameObject* world = KLab::SpawnObj(prefab, parent, {150, 10, 0}, {2, 2, 1}, false);
    EXPECT_EQ(world->Parent(), parent);
    // With false the position is in world space, so x is 150 less the parent's 100. With true, as
    // below, it is used as the local position unchanged.
    EXPECT_EQ(world->transform.localPosition, (Vector3{50, 10, 0}));
    EXPECT_EQ(world->transform.localScale, (Vector3{2, 2, 1}));
    // The prefab turns itself by 45 degrees while being built, and spawning resets that.
    EXPECT_EQ(world->transform.localEulerAngles, (Vector3{}));
    GameObject* local = KLab::SpawnObj(prefab, parent, {5, 5, 0}, {1, 1, 1}, true);
    EXPECT_EQ(local->transform.localPosition, (Vector3{5, 5, 0}));
    // This overload copies an existing object and puts it at the parent's origin, dropping the (5,
    // 5, 0) of its source.
    GameObject* plain = KLab::SpawnObj(*local, parent);
    EXPECT_EQ(plain->transform.localPosition, (Vector3{}));
    EXPECT_EQ(parent->ChildCount(), 3u);
}

TEST(KLabColour, AlphaHsvAngleAndPoints) {
    EXPECT_EQ(KLab::Alpha({0.2f, 0.4f, 0.6f, 1}, 0.33f), (Color{0.2f, 0.4f, 0.6f, 0.33f}));
    struct Case {
        Color c;
        HsvColor hsv;
    };
    // Hue is a fraction of a full turn: orange lies at 30 of 360 degrees, hence 1/12. Grey and
    // black have no hue and must give 0 for hue and saturation, though the usual formulas would
    // divide by zero there.
    const std::vector<Case> cases = {
        {{1, 0, 0, 1}, {0, 1, 1, 1}},
        {{0, 1, 0, 0.5f}, {1.0f / 3, 1, 1, 0.5f}},
        {{0, 0, 1, 1}, {2.0f / 3, 1, 1, 1}},
        {{1, 0, 1, 1}, {5.0f / 6, 1, 1, 1}},
        {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
        {{1, 0.5f, 0, 1}, {1.0f / 12, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const HsvColor h = KLab::HSV(c.c);
        EXPECT_NEAR(h.h, c.hsv.h, 1e-5);
        EXPECT_NEAR(h.s, c.hsv.s, 1e-5);
        EXPECT_NEAR(h.v, c.hsv.v, 1e-5);
        EXPECT_EQ(h.a, c.hsv.a);
    }
    // The angle is that of the first point seen from the second, in degrees, plus the third
    // argument: straight up is 90, and left is 180 plus 10.
    EXPECT_NEAR(KLab::AngleForTwoPoint({0, 1}, {0, 0}, 0), 90, 1e-4);
    EXPECT_NEAR(KLab::AngleForTwoPoint({-1, 0}, {0, 0}, 10), 190, 1e-4);
    EXPECT_EQ(KExt::XY2({1, 2, 3}), (Vector2{1, 2}));
    EXPECT_EQ(KExt::XY3({1, 2, 3}), (Vector3{1, 2, 0}));
    EXPECT_EQ(KExt::AddX3({1, 2, 3}, 4), (Vector3{5, 2, 3}));
    EXPECT_EQ(KExt::AddX2({1, 2}, -1), (Vector2{0, 2}));
}
}  // namespace
