// The accessibility options: off on a first start and stored as switches, kept across a
// restart over the same store, the text scale following larger text, and the family
// patterns telling the figure families apart by shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "services/Accessibility.h"

namespace {

template <class F> void InRun(KeyValueStore& store, F body) {
    Engine engine{EngineOptions{1}};
    Host::Get().store = &store;
    body();
}

using Option = rx::Property<bool>& (*)();
struct Named {
    const char* key;
    Option value;
};
const Named kOptions[] = {
    {"ColorBlind", &Accessibility::colorBlind},
    {"HighContrast", &Accessibility::highContrast},
    {"ReducedMotion", &Accessibility::reducedMotion},
    {"LargerText", &Accessibility::largerText},
};

TEST(Accessibility, EachOptionStartsOffIsStoredAtOnceAndHoldsAcrossARestart) {
    for (const Named& chosen : kOptions) {
        MemoryStore store;
        InRun(store, [&] {
            for (const Named& o : kOptions) EXPECT_FALSE(o.value().Value()) << o.key;
            EXPECT_EQ(store.GetInt(chosen.key, -9), 0) << "a first start writes the switch";
            chosen.value().SetValue(true);
            EXPECT_EQ(store.GetInt(chosen.key, -9), 1) << "stored in the call that set it";
        });
        InRun(store, [&] {
            for (const Named& o : kOptions)
                EXPECT_EQ(o.value().Value(), o.key == chosen.key) << chosen.key << " " << o.key;
        });
    }
}

TEST(Accessibility, StoredSwitchesReadPositiveAsOn) {
    struct Case {
        std::int32_t stored;
        bool on;
    } cases[] = {{5, true}, {1, true}, {0, false}, {-1, false}, {INT32_MIN, false}};
    for (const Case& c : cases) {
        MemoryStore store;
        store.SetInt("ReducedMotion", c.stored);
        InRun(store, [&] {
            EXPECT_EQ(Accessibility::ReducedMotion(), c.on) << c.stored;
            EXPECT_EQ(Accessibility::MotionScale(), c.on ? 0.25f : 1.0f) << c.stored;
        });
        EXPECT_EQ(store.GetInt("ReducedMotion", -9), c.on ? 1 : 0) << c.stored;
    }
}

TEST(Accessibility, TheTextScaleAndStrongColoursFollowTheirSwitches) {
    MemoryStore store;
    store.SetInt("LargerText", 1);
    InRun(store, [&] {
        Accessibility::Load();
        EXPECT_FLOAT_EQ(Text::Scale(), 1.25f) << "a stored choice holds from the start";
        Accessibility::largerText().SetValue(false);
        EXPECT_FLOAT_EQ(Text::Scale(), 1.0f);
        EXPECT_FALSE(Text::StrongColours());
        Accessibility::highContrast().SetValue(true);
        EXPECT_TRUE(Text::StrongColours());
    });
}

// The ink of a pattern: one flag a pixel, set where the alpha is over half.
std::vector<bool> Mask(const Sprite& s) {
    std::vector<bool> m;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) m.push_back(s.GetPixel(x, y).a > 127);
    return m;
}

TEST(Accessibility, EveryFigureFamilyHasAPatternOfItsOwnShape) {
    MemoryStore store;
    InRun(store, [&] {
        constexpr int kSide = 64;
        EXPECT_EQ(Accessibility::Pattern(0, kSide), nullptr) << "a block of unknown family has none";
        EXPECT_EQ(Accessibility::Pattern(Accessibility::kFamilies + 1, kSide), nullptr);
        std::vector<std::vector<bool>> masks;
        for (int f = 1; f <= Accessibility::kFamilies; ++f) {
            auto sprite = Accessibility::Pattern(f, kSide);
            ASSERT_NE(sprite, nullptr) << f;
            masks.push_back(Mask(*sprite));
            const auto ink = std::count(masks.back().begin(), masks.back().end(), true);
            // Visible at a glance, and leaving the block's colour showing round it.
            EXPECT_GT(ink, kSide * kSide / 12) << "family " << f;
            EXPECT_LT(ink, kSide * kSide / 2) << "family " << f;
        }
        // Any two differ in shape: the alpha masks overlap in well under two thirds of
        // their joint ink (the colour is the same for all, so shape is all there is).
        for (std::size_t a = 0; a < masks.size(); ++a)
            for (std::size_t b = a + 1; b < masks.size(); ++b) {
                int both = 0, either = 0;
                for (std::size_t i = 0; i < masks[a].size(); ++i) {
                    both += masks[a][i] && masks[b][i];
                    either += masks[a][i] || masks[b][i];
                }
                EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.6f)
                    << "families " << a + 1 << " and " << b + 1;
            }
    });
}

TEST(Accessibility, PatternsShowOnlyInTheColourBlindLookAndOutlinesOnlyInHighContrast) {
    const Theme plain = Accessibility::ThemeFor(false, false);
    const Theme colourBlind = Accessibility::ThemeFor(true, false);
    const Theme contrast = Accessibility::ThemeFor(false, true);
    EXPECT_FALSE(plain.Shows(ThemeRole::Pattern));
    EXPECT_FALSE(plain.Shows(ThemeRole::BlockOutline));
    EXPECT_TRUE(colourBlind.Shows(ThemeRole::Pattern));
    EXPECT_FALSE(colourBlind.Shows(ThemeRole::CellOutline));
    EXPECT_TRUE(contrast.Shows(ThemeRole::CellOutline));
    EXPECT_FALSE(contrast.Shows(ThemeRole::Pattern));
    // The colour-blind block is orange against a sky-blue trace: warm against cool, not
    // red against green.
    EXPECT_GT(colourBlind.block.r - colourBlind.block.b, 0.5f);
    EXPECT_GT(colourBlind.traceBlock.b - colourBlind.traceBlock.r, 0.2f);
    // High contrast: a background all but black.
    EXPECT_LT(contrast.background.r + contrast.background.g + contrast.background.b, 0.1f);
}
}  // namespace
