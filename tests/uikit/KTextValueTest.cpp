/*
 * Labels that count from one number to another, and the number formats they print with, are driven
 * here in small steps of engine time. MakeLabel puts a Text and a KTextValue on one object; a test
 * then sets the value, steps the engine and reads the text, through Watch where the moment of each
 * change matters. The fixture's text pointer follows the label made last, so a test with several
 * labels finishes with one before making the next. The number formats need no scene and are called
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KitScene.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "uikit/KNumberFormat.h"
#include "uikit/KTextValue.h"

namespace {
using kittest::KitScene;

// Steps of 0.01 s, so the 0.05 s count ticks fall on whole steps.
constexpr double kStep = 0.01;

// What a label showed: the text and the step at which it appeared.
struct Shown {
    int step;
    std::string text;
    bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& s, std::ostream* os) { *os << "[" << s.step << " " << s.text << "]"; }

class TextValueTest : public KitScene {
protected:
    // The build scope lets the fields be filled in after AddComponent and before the label is
    // enabled, so the first text it writes already uses this value and format.
    KTextValue* MakeLabel(float value, float timeChange, FormatValue format = FormatValue::i) {
        Engine::BuildScope scope;
        GameObject* o = RectTransform::Create("Label", canvas);
        text = o->AddComponent<Text>();
        auto* label = o->AddComponent<KTextValue>();
        label->nameText = "score";
        label->value.SetValue(value);
        label->timeChange = timeChange;
        label->format = format;
        return label;
    }
    // What the label shows over `seconds`, at each change.
    std::vector<Shown> Watch(double seconds, std::vector<Shown> seen = {}) {
        // The quotient of two binary fractions can land a hair under the whole number, and a plain
        // cast would then lose a step, so it is rounded.
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 1; i <= steps; ++i) {
            engine.Step(kStep);
            // Only changes are kept, compared with the last entry. A caller that passes a first
            // entry for step 0 gets the text from before stepping into the result; without one,
            // step 1 is recorded whatever it shows.
            if (seen.empty() || seen.back().text != text->text) seen.push_back({i, text->text});
        }
        return seen;
    }
    Text* text = nullptr;
};

TEST_F(TextValueTest, ACountSpreadsAChangeOverTimeChangeInTicksOfAFiftiethOfASecondAndLandsOnTheValue) {
    // Texts at whole ticks: {tick, text}; tick 0 is the moment the value is set.
    struct Case {
        const char* what;
        float from, to, timeChange;
        std::vector<std::pair<int, std::string>> ticks;
    };
    // Builds an even count, one entry per tick: counting(100, -8, 20) gives 100 at tick 0, 92 at
    // tick 1 and 20 at tick 10. The step has to hit the end value exactly, or the loop does not
    // stop.
    auto counting = [](int from, int step, int to) {
        std::vector<std::pair<int, std::string>> out;
        int tick = 0;
        for (int v = from;; v += step) {
            out.push_back({tick++, std::to_string(v)});
            if (v == to) break;
        }
        return out;
    };
    // The number of ticks is timeChange / 0.05, and each tick adds the whole change divided by
    // that number. 0.5 s gives 10 ticks, so 0 to 100 goes by 10. 0.12 s gives 2.4 ticks of 41.67
    // each: 41.67 shows as 42, 83.33 as 83, and the third would reach 125, so it is cut to 100.
    const std::vector<Case> cases = {
        {"a change of 1 shows at once", 0, 1, 0.5f, {{0, "1"}}},
        {"0 to 100 in 10 steps of 10", 0, 100, 0.5f, counting(0, 10, 100)},
        {"100 down to 20 in steps of 8", 100, 20, 0.5f, counting(100, -8, 20)},
        {"2.4 ticks: the last step lands on the value", 0, 100, 0.12f, {{0, "0"}, {1, "42"}, {2, "83"}, {3, "100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KTextValue* label = MakeLabel(c.from, c.timeChange);
        engine.Step(kStep);
        ASSERT_EQ(text->text, kit::Whole(c.from)) << "enabled: the value at once";
        label->value.SetValue(c.to);
        std::vector<Shown> expected;
        // A tick of 0.05 s is five engine steps of 0.01 s, so tick 3 is expected at step 15.
        for (const auto& [tick, shown] : c.ticks) expected.push_back({tick * 5, shown});
        // The first entry is read straight after SetValue with no step between, which is how the
        // change of 1 is seen to show at once.
        EXPECT_EQ(Watch(1.0, {{0, text->text}}), expected);
        Destroy(label->gameObject());
        engine.Step(kStep);
    }
}

TEST_F(TextValueTest, ANewValueDuringACountStartsFromThePreviousTarget) {
    KTextValue* label = MakeLabel(0, 0.5f);
    engine.Step(kStep);
    label->value.SetValue(100);
    // In 12 steps the ticks at steps 5 and 10 have passed, each adding 10, so the count stands at
    // 20.
    std::vector<Shown> seen = Watch(0.12, {{0, text->text}});
    ASSERT_EQ(seen.back().text, "20");
    label->value.SetValue(50);
    EXPECT_EQ(text->text, "100") << "the label jumps to the previous target first";
    std::vector<Shown> after = Watch(1.0, {{0, text->text}});
    std::vector<Shown> expected;
    // The new count runs from 100, not from the 20 on screen: 50 over 10 ticks is 5 a tick, giving
    // 100, 95 and so on down to 50 at step 50.
    for (int i = 0; i <= 10; ++i) expected.push_back({i * 5, std::to_string(100 - 5 * i)});
    EXPECT_EQ(after, expected);
}

TEST_F(TextValueTest, ACountStandsStillAtTimeScaleZeroAndEndsWhenTheLabelIsDisabled) {
    KTextValue* label = MakeLabel(0, 0.5f);
    engine.Step(kStep);
    label->value.SetValue(100);
    Watch(0.1);
    ASSERT_EQ(text->text, "20");
    engine.SetTimeScale(0);
    Watch(1.0);
    EXPECT_EQ(text->text, "20");
    engine.SetTimeScale(1);
    // One tick's worth of time brings exactly one more step of 10, so the second spent at scale 0
    // was neither counted nor caught up.
    Watch(0.05);
    EXPECT_EQ(text->text, "30");

    label->SetEnabled(false);
    Watch(1.0);
    EXPECT_EQ(text->text, "30") << "no count while disabled";
    // Set while the label is disabled and shown on enabling without a count, though 30 to 7 is a
    // change of whole numbers that would otherwise be spread over 0.5 s.
    label->value.SetValue(7);
    label->SetEnabled(true);
    EXPECT_EQ(text->text, "7") << "enabled again: the current value at once";
    Watch(1.0);
    EXPECT_EQ(text->text, "7");
}

TEST_F(TextValueTest, FormatsAndTheStringMode) {
    struct Case {
        FormatValue format;
        float timeChange;
        float value;
        const char* shown;
    };
    // A timeChange of 0 or below writes the value at once. The last row has 0.5 s to count in, but
    // its format is not the whole-number one, so it is written at once too.
    const std::vector<Case> cases = {
        {FormatValue::f, 0, 3.5f, "3.50"}, {FormatValue::s, 0, 3.5f, "3.5"},     {FormatValue::i, 0, 3.6f, "4"},
        {FormatValue::i, -1, 2.5f, "3"},   {FormatValue::f, 0.5f, 3.5f, "3.50"},  // only whole numbers count
    };
    for (const Case& c : cases) {
        KTextValue* label = MakeLabel(0, c.timeChange, c.format);
        engine.Step(kStep);
        label->value.SetValue(c.value);
        // There is no step between SetValue and this check, so the text has to be written within
        // the SetValue call itself.
        EXPECT_EQ(text->text, c.shown) << "format " << static_cast<int>(c.format) << ", value " << c.value;
        Destroy(label->gameObject());
        engine.Step(kStep);
    }

    KTextValue* label = nullptr;
    {
        // This scope is still open when the one inside MakeLabel ends, so the string mode and its
        // text are in place before the label is first enabled.
        Engine::BuildScope scope;
        label = MakeLabel(5, 0.5f);
        label->isOtherType = true;
        label->valueString.SetValue("x 3");
    }
    engine.Step(kStep);
    EXPECT_EQ(text->text, "x 3");
    label->value.SetValue(9);
    label->valueString.SetValue("<b>best</b>");
    EXPECT_EQ(text->text, "<b>best</b>") << "written unchanged; the number is not shown";
}

TEST(NumberFormat, WholeFixedAndGeneral) {
    struct Case {
        float v;
        const char* whole;
        const char* fixed;
        const char* general;
    };
    // Whole and Fixed drop the minus sign when the result rounds to zero, while General keeps it,
    // as -0.001 shows. General writes 12345678 out in full but 1e7 as 1E+07, and goes over to an
    // exponent of at least two digits between 0.0001 and 0.00001. The largest float has 39 digits,
    // more than a 64-bit integer holds, and must still come out digit for digit.
    const std::vector<Case> cases = {
        {0, "0", "0.00", "0"},
        {3.5f, "4", "3.50", "3.5"},
        {-2.5f, "-3", "-2.50", "-2.5"},
        {0.125f, "0", "0.13", "0.125"},  // an exact half rounds away from zero
        {2.675f, "3", "2.67", "2.675"},  // 2.67499995…
        {-0.001f, "0", "0.00", "-0.001"},
        {0.1f, "0", "0.10", "0.1"},
        {99.995f, "100", "100.00", "99.995"},  // 99.9950027…
        {1234567.f, "1234567", "1234567.00", "1234567"},
        {12345678.f, "12345678", "12345678.00", "12345678"},
        {1e7f, "10000000", "10000000.00", "1E+07"},
        {0.0001f, "0", "0.00", "0.0001"},
        {0.00001f, "0", "0.00", "1E-05"},
        {1.5e-12f, "0", "0.00", "1.5E-12"},
        {3.4028235e38f, "340282346638528859811704183484516925440", "340282346638528859811704183484516925440.00",
         "3.4028235E+38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::Whole(c.v), c.whole) << c.v;
        EXPECT_EQ(kit::Fixed(c.v), c.fixed) << c.v;
        EXPECT_EQ(kit::General(c.v), c.general) << c.v;
    }
    EXPECT_EQ(kit::Fixed(1.23456f, 4), "1.2346");
    EXPECT_EQ(kit::General(std::nanf("")), "NaN");
}

TEST_F(KitScene, FindTextFindsInactiveLabelsAndSaysNothingWhenThereIsNone) {
    LogCapture logs;
    EXPECT_EQ(KTextValue::FindText("best_score"), nullptr);
    // A missing name leaves no log entry, so the null result is the only sign a caller gets.
    EXPECT_EQ(logs.Entries().size(), 0u);
    GameObject* o = RectTransform::Create("Best", canvas);
    o->AddComponent<Text>();
    auto* best = o->AddComponent<KTextValue>();
    best->nameText = "best_score";
    o->SetActive(false);
    EXPECT_EQ(KTextValue::FindText("best_score"), best);
}
}  // namespace
