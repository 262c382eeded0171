/*
 * Checks the JSON text that AnalyticsJson produces, from single strings and values up to a
 * complete event line. Expected texts are compared exactly where the spelling matters, and
 * nlohmann::json acts as an independent reader where only the meaning does. Most tests walk a
 * table of inputs and expected texts, so a new case is one more row. The tests share no state and
 * can run in any order.
 */
#include "platform/analytics/AnalyticsJson.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {
using namespace std::chrono;

struct EscapeCase {
    std::string input;
    std::string expected;  // the JSON literal, quotes included
};

TEST(AnalyticsJsonTest, EscapesStrings) {
    // The expected sides are raw strings, so \n there means a backslash and a letter. The row with
    // an embedded NUL passes its length, 3, because a plain literal would end at the NUL and test
    // only "a". DEL (0x7f) is expected as an escape although JSON also allows it raw, while the
    // slash stays bare.
    const std::vector<EscapeCase> cases = {
        {"plain", R"("plain")"},
        {"", R"("")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir\\file", R"("C:\\dir\\file")"},
        {"a\nb\rc\td", R"("a\nb\rc\td")"},
        {"\b\f", R"("\b\f")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"/</script>", R"("/</script>")"},
        // Valid UTF-8 goes through untouched: Cyrillic, a 3-byte sign, a 4-byte emoji.
        {"Привет, €5 \xF0\x9F\x8E\x81", "\"Привет, €5 \xF0\x9F\x8E\x81\""},
        // Broken UTF-8 must not break the line: each bad byte becomes U+FFFD.
        {"\xff", R"("\ufffd")"},
        {"ok\xD0", R"("ok\ufffd")"},                            // cut-off sequence
        {"\xC0\xAF", R"("\ufffd\ufffd")"},                      // overlong '/'
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},            // UTF-16 surrogate
        {"\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // above U+10FFFF
        {"\xE2\x82", R"("\ufffd\ufffd")"},                      // cut-off '€'
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsJson::String(c.input), c.expected) << "input: " << c.input;
        // Whatever goes in, a strict JSON reader must accept what comes out.
        EXPECT_TRUE(nlohmann::json::accept(AnalyticsJson::String(c.input))) << "input: " << c.input;
    }
}

TEST(AnalyticsJsonTest, EscapedStringsReadBackUnchanged) {
    const std::vector<std::string> texts = {"quote \" backslash \\ slash /", "lines\n\r\ttabs",
                                            std::string("nul\0inside", 10), "Отзыв: «плохо» 😀", "\x1b[31mred\x1b[0m"};
    for (const auto& text : texts) {
        // Comparing the parsed value lets any valid escape pass here; the exact spelling is pinned
        // by EscapesStrings. The explicit length 10 counts three letters, the NUL and six more
        // letters.
        EXPECT_EQ(nlohmann::json::parse(AnalyticsJson::String(text)).get<std::string>(), text);
    }
}

struct ValueCase {
    AnalyticsValue value;
    std::string expected;
};

TEST(AnalyticsJsonTest, WritesValues) {
    const float inf = std::numeric_limits<float>::infinity();
    // The type of the literal is part of the case: 3.0f needs its decimal point, an int has none.
    // The lowest int is written as a subtraction because 2147483648 alone does not fit in an int.
    // NaN and the infinities become null since JSON has no number for them.
    const std::vector<ValueCase> cases = {
        {true, "true"},
        {false, "false"},
        {0, "0"},
        {-2147483647 - 1, "-2147483648"},
        {2147483647, "2147483647"},
        {1.5f, "1.5"},
        {3.0f, "3.0"},  // stays recognisably a float
        {0.1f, "0.1"},  // shortest form, not 0.100000001
        {-0.25f, "-0.25"},
        {1e20f, "1e+20"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {inf, "null"},
        {-inf, "null"},
        {std::string("continue_game_True"), R"("continue_game_True")"},
    };
    for (const auto& c : cases) { EXPECT_EQ(AnalyticsJson::Value(c.value), c.expected); }
}

TEST(AnalyticsJsonTest, TimestampIsIsoUtcWithMilliseconds) {
    // The row with 40ms + 999us expects .040: the part below a millisecond is cut off rather than
    // rounded up to .041, and the fraction keeps its leading zero.
    const struct {
        system_clock::time_point time;
        std::string expected;
    } cases[] = {
        {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
        {sys_days{2024y / February / 29} + 23h + 59min + 59s + 999ms, "2024-02-29T23:59:59.999Z"},
        {sys_days{2031y / December / 31} + 7h + 5min + 3s + 40ms + 999us, "2031-12-31T07:05:03.040Z"},
        // Before the epoch the time is floored, not rounded towards zero.
        {system_clock::time_point{} - 1ms, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases) { EXPECT_EQ(AnalyticsJson::Timestamp(c.time), c.expected); }
}

TEST(AnalyticsJsonTest, EventLineKeepsTheCallersOrder) {
    const AnalyticsParams params = {
        {"vibro", false}, {"launch", 7}, {"ratio", 0.5f}, {"feedback_2", std::string("не нравится \"реклама\"")}};
    const std::string line = AnalyticsJson::EventLine(sys_days{2025y / May / 4} + 1h, "setup", params);
    // A line break inside the text would split the event in a file that holds one event per line.
    EXPECT_EQ(line.find('\n'), std::string::npos);

    // ordered_json keeps the keys as they stand in the text. Plain nlohmann::json sorts them,
    // which would put feedback_2 before vibro and hide a change of order.
    const auto json = nlohmann::ordered_json::parse(line);
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json.begin().key(), "time");
    EXPECT_EQ(json["time"], "2025-05-04T01:00:00.000Z");
    EXPECT_EQ(json["event"], "setup");
    std::vector<std::string> keys;
    for (const auto& item : json["params"].items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"vibro", "launch", "ratio", "feedback_2"}));
    EXPECT_EQ(json["params"]["vibro"], false);
    EXPECT_EQ(json["params"]["launch"], 7);
    EXPECT_FLOAT_EQ(json["params"]["ratio"].get<float>(), 0.5f);
    EXPECT_EQ(json["params"]["feedback_2"], "не нравится \"реклама\"");
}

TEST(AnalyticsJsonTest, EmptyParamsAreAnEmptyObject) {
    // Comparing the whole text also pins the spaces after colons and commas and shows that the
    // line carries no newline of its own.
    EXPECT_EQ(AnalyticsJson::EventLine(system_clock::time_point{}, "rate_us", {}),
              R"({"time": "1970-01-01T00:00:00.000Z", "event": "rate_us", "params": {}})");
}
}  // namespace
