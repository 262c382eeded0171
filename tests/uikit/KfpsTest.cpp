// The frame-rate label on a stepped clock: what it shows at steady rates, how often it
// changes, a change of rate, the time scale at 0, and how the rate is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitScene.h"
#include "platform/ui/Text.h"
#include "uikit/Kfps.h"

namespace {
using kittest::KitScene;

class FpsTest : public KitScene {
protected:
    Kfps* Make() {
        Engine::BuildScope scope;
        GameObject* o = RectTransform::Create("Fps", canvas);
        text = o->AddComponent<Text>();
        return o->AddComponent<Kfps>();
    }
    // Steps at this frame rate; the frames at which the text changed, with the new text.
    std::vector<std::pair<int, std::string>> Run(double rate, int frames) {
        std::vector<std::pair<int, std::string>> changes;
        std::string last = text->text;
        for (int f = 1; f <= frames; ++f) {
            engine.Step(1.0 / rate);
            if (text->text != last) changes.emplace_back(f, last = text->text);
        }
        return changes;
    }
    Text* text = nullptr;
};

// Rates with a whole number of frames in a quarter second; at others (30: 7.5 frames) the
// time left over from one measure goes into the next, and the label moves by a frame or two.
TEST_F(FpsTest, ASteadyRateShowsItselfUpdatedFourTimesASecond) {
    struct Case {
        double rate;
        const char* shown;
    };
    for (const Case c : {Case{60, "60"}, Case{120, "120"}, Case{144, "144"}, Case{24, "24"}}) {
        SCOPED_TRACE(c.rate);
        Kfps* fps = Make();
        EXPECT_EQ(text->text, "") << "nothing measured yet";
        const int perQuarter = static_cast<int>(c.rate / 4 + 0.5);
        auto changes = Run(c.rate, static_cast<int>(c.rate * 3));
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.front().second, c.shown);
        EXPECT_NEAR(changes.front().first, perQuarter, 1) << "the first measure after a quarter second";
        EXPECT_EQ(changes.size(), 1u) << "a steady rate writes the same text at every measure";
        EXPECT_NEAR(fps->MeasuredRate(), c.rate, 0.5);
        Destroy(fps->gameObject());
        Step();
    }
}

TEST_F(FpsTest, ARateChangeShowsWithinAQuarterSecondAndTheLabelStandsStillAtTimeScaleZero) {
    Kfps* fps = Make();
    Run(60, 60);
    ASSERT_EQ(text->text, "60");
    auto changes = Run(24, 24);
    ASSERT_FALSE(changes.empty());
    EXPECT_LE(changes.back().first, 12) << "the new rate shows by the second measure (6 frames each)";
    EXPECT_EQ(text->text, "24");

    engine.SetTimeScale(0);
    Run(60, 120);
    EXPECT_EQ(text->text, "24") << "no game time passes: no new measure";
    engine.SetTimeScale(1);

    // Enabling again measures afresh.
    fps->gameObject()->SetActive(false);
    fps->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(text->text, "");
    Run(60, 16);
    EXPECT_EQ(text->text, "60");
}

TEST(FpsFormat, AWholeNumberWithHalvesAwayFromZeroAndNothingForZero) {
    struct Case {
        double rate;
        const char* text;
    };
    for (const Case c : {Case{60, "60"}, Case{59.5, "60"}, Case{59.49, "59"}, Case{0, ""}, Case{0.4, ""},
                         Case{0.5, "1"}, Case{1234.2, "1234"}})
        EXPECT_EQ(Kfps::Format(c.rate), c.text) << c.rate;
}
}  // namespace
