/*
 * Checks Base64 encoding and strict decoding against fixed vectors, round trips and damaged text.
 * Decode returns a result that is asked Ok first and then gives either Value or Reason; the
 * rejection tests look for a fragment of Reason, so its wording and positions are held fixed here.
 * Text length is judged before content, which decides the message expected when both are wrong.
 */
#include "platform/nrbf/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nrbf::Base64;
using namespace std::literals;

namespace {

// The iterator pair selects the range constructor, and each char becomes the unsigned byte with
// the same bits.
std::vector<std::uint8_t> BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, RfcVectorsBothWays) {
    struct Case {
        const char* plain;
        const char* text;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::Encode(BytesOf(c.plain)), c.text) << c.plain;
        auto decoded = Base64::Decode(c.text);
        ASSERT_TRUE(decoded.Ok()) << c.text << ": " << decoded.Reason();
        EXPECT_EQ(decoded.Value(), BytesOf(c.plain)) << c.text;
    }
}

TEST(Base64, EveryByteValueAndTheWholeAlphabetSurviveARoundTrip) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    for (std::size_t cut = 0; cut < 4; ++cut) {  // every padding length
        // Lengths 256, 255, 254 and 253 leave remainders 1, 0, 2 and 1 modulo 3, giving 2, 0, 1
        // and 2 padding characters.
        std::vector<std::uint8_t> bytes(all.begin(), all.end() - static_cast<std::ptrdiff_t>(cut));
        std::string text = Base64::Encode(bytes);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        auto back = Base64::Decode(text);
        ASSERT_TRUE(back.Ok()) << back.Reason();
        EXPECT_EQ(back.Value(), bytes);
    }
    // The 24 bits split into 62, 63, 62, 63, the two symbols outside letters and digits.
    EXPECT_EQ(Base64::Encode(std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}), "+/+/");
}

TEST(Base64, RejectsMalformedText) {
    struct Case {
        // A string_view keeps the length, so the case with an embedded zero stays four characters;
        // a C string would stop after Zm and fail for its length instead.
        std::string_view text;
        const char* reason;  // part of the error
    };
    const Case cases[] = {
        {"Zm9"sv, "groups of 4"},  // truncated
        {"Zm9vY"sv, "groups of 4"},
        {"Z"sv, "groups of 4"},
        {"Zm9vYg="sv, "groups of 4"},  // padding cut short
        {"Zm9v\n"sv, "groups of 4"},
        {"Zm9-"sv, "bad Base64 character '-'"},  // URL-safe alphabet is not ours
        {"Zm9_"sv, "bad Base64 character '_'"},
        {"Zm 9"sv, "bad Base64 character byte 0x20"},
        {"Zm9v\r\nYg=="sv, "groups of 4"},
        {"Zm\r\nYmFy"sv, "bad Base64 character byte 0x0d"},
        {"Zm\x80v"sv, "bad Base64 character byte 0x80"},
        {"Zm\0v"sv, "bad Base64 character byte 0x00"},
        {"Z==="sv, "padding '=' at position 1"},  // too much padding
        {"===="sv, "padding '=' at position 0"},
        {"Zg==Zm8="sv, "padding '=' at position 2"},  // padding inside the text
        {"Zm=v"sv, "padding '=' at position 2"},
        {"=Zm9"sv, "padding '=' at position 0"},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        auto r = Base64::Decode(text);
        EXPECT_FALSE(r.Ok()) << text;
        EXPECT_NE(r.Reason().find(c.reason), std::string::npos) << text << " -> " << r.Reason();
    }
}

TEST(Base64, AFaultDeepInALongTextIsFoundWhereItStands) {
    std::vector<std::uint8_t> bytes(3000);
    // Since 7 is odd, 256 steps run through all byte values; i / 256 shifts the next block so that
    // it is not a repeat.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    const std::string text = Base64::Encode(bytes);
    struct Case {
        std::size_t at;
        char c;
        const char* reason;
    };
    // 3000 bytes encode to 4000 characters without padding, so size() - 5 is position 3995. Each
    // case replaces one character and keeps the length, which lets the text pass the length check
    // and puts the fault in the content.
    const Case cases[] = {{0, '-', "bad Base64 character '-' at position 0"},
                          {1001, '=', "padding '=' at position 1001 is not at the end"},
                          {2345, '\n', "bad Base64 character byte 0x0a at position 2345"},
                          {text.size() - 5, '*', "bad Base64 character '*' at position 3995"},
                          {text.size() - 1, '!', "bad Base64 character '!' at position 3999"}};
    for (const Case& c : cases) {
        std::string bad = text;
        bad[c.at] = c.c;
        auto r = Base64::Decode(bad);
        ASSERT_FALSE(r.Ok()) << c.at;
        EXPECT_NE(r.Reason().find(c.reason), std::string::npos) << c.at << " -> " << r.Reason();
    }
    auto back = Base64::Decode(text);
    ASSERT_TRUE(back.Ok()) << back.Reason();
    EXPECT_EQ(back.Value(), bytes);
}

}  // namespace
