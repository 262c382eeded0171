/*
 * Checks which links may leave the game and how the permitted ones are built. LinkPolicy::Refusal
 * answers with a text that is empty when the link is accepted; OpenLink must agree with it,
 * handing accepted links to the fake's handler, which records them in openedLinks, and logging a
 * warning for the others. The remaining tests cover the builders: store links turned into web
 * addresses, file addresses, store searches and query values. Links from the last two are also
 * opened, so encoding and policy are held to the same rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/LinkPolicy.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/engine/Log.h"

namespace {
// The url is a std::string rather than a C string because one case carries a NUL in the middle.
struct LinkCase {
    const char* what;
    std::string url;
    bool accepted;
};

std::vector<LinkCase> LinkCases() {
    return {
        {"https page", "https://example.org/privacy.html", true},
        {"https with port, query and fragment", "https://example.org:8443/a/b?x=1&y=%20z#top", true},
        {"https host only", "https://example.org", true},
        {"scheme in capitals", "HTTPS://example.org/", true},
        {"store details", "market://details?id=com.example.game", true},
        {"store search", "market://search?q=pub:Example%20Studio", true},
        {"plain http", "http://example.org/", false},
        {"local file", "file:///etc/passwd", false},
        {"script", "javascript:alert(1)", false},
        {"data", "data:text/html;base64,PHNjcmlwdD4=", false},
        {"no scheme", "example.org", false},
        {"empty", "", false},
        {"space in the query", "market://search?q=pub: Example", false},
        {"newline", "https://example.org/\nrm -rf", false},
        {"carriage return", "https://example.org/\r", false},
        {"tab", "https://example.org/\tx", false},
        {"NUL inside", std::string("https://example.org/\0x", 22), false},
        {"non-ASCII", "https://example.org/\xD0\xBF", false},
        {"shell quote", "https://example.org/\"; ls", false},
        {"backtick", "https://example.org/`id`", false},
        {"broken escape", "https://example.org/%4", false},
        {"non-hex escape", "https://example.org/%zz", false},
        {"user part", "https://trusted.example@evil.example/", false},
        {"empty host", "https:///path", false},
        {"bad port", "https://example.org:80a/", false},
        {"store link of an unknown kind", "market://launch?id=x", false},
        {"store link without a query", "market://details?", false},
        {"option-like", "-https://example.org", false},
        {"longest allowed", "https://example.org/" + std::string(LinkPolicy::kMaxLength - 20, 'a'), true},
        {"one too long", "https://example.org/" + std::string(LinkPolicy::kMaxLength - 19, 'a'), false},
    };
}
}  // namespace

TEST(LinkPolicyTest, OnlyWellFormedHttpsAndStoreLinksReachTheHandler) {
    for (const LinkCase& c : LinkCases()) {
        SCOPED_TRACE(c.what);
        // A fresh device and log for each case, so that the empty list and the zero warning count
        // speak of this link alone.
        FakeDevice device;
        LogCapture log;
        EXPECT_EQ(LinkPolicy::Refusal(c.url).empty(), c.accepted);
        EXPECT_EQ(device.OpenLink(c.url), c.accepted);
        if (c.accepted) {
            // The handler gets the link unchanged: a scheme in capitals, for example, is accepted
            // but not rewritten.
            EXPECT_EQ(device.openedLinks, std::vector<std::string>{c.url});
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        } else {
            EXPECT_TRUE(device.openedLinks.empty());
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "link refused"));
            // The refused link is logged without its control characters.
            for (const LogEntry& e : log.Entries()) {
                // Walks the std::string by its length, so a NUL inside the logged text is found
                // instead of ending the check.
                for (char ch : e.text) EXPECT_FALSE(ch == '\n' || ch == '\r' || ch == '\0');
            }
        }
    }
}

TEST(LinkPolicyTest, AHandlerThatFailsIsReportedAsAFailure) {
    FakeDevice device;
    device.linkHandlerWorks = false;
    EXPECT_FALSE(device.OpenLink("https://example.org/"));
    // The link passed the policy and the handler was tried once; the false above comes from the
    // handler, not from a refusal.
    EXPECT_EQ(device.openedLinks.size(), 1u);
}

TEST(LinkPolicyTest, StoreLinksMapOntoAConfiguredWebAddress) {
    EXPECT_EQ(LinkPolicy::StoreWebLink("market://details?id=com.x", "https://store.example/apps/"),
              "https://store.example/apps/details?id=com.x");
    EXPECT_EQ(LinkPolicy::StoreWebLink("market://search?q=pub:Me", "https://store.example/apps"),
              "https://store.example/apps/search?q=pub:Me");
    EXPECT_EQ(LinkPolicy::StoreWebLink("market://details?id=com.x", ""), "market://details?id=com.x");
    EXPECT_EQ(LinkPolicy::StoreWebLink("https://example.org/", "https://store.example/"), "https://example.org/");
}

TEST(LinkPolicyTest, FileAddressesEncodeEverythingButPlainCharacters) {
    // Slashes stay as separators, and the path's own leading slash makes the third one after
    // "file:". The policy refuses file links, so such an address would not pass OpenLink.
    EXPECT_EQ(LinkPolicy::FileUrl("/tmp/a b/share-1.png"), "file:///tmp/a%20b/share-1.png");
    // Encoding works byte by byte: the two-byte Cyrillic letter becomes %D0%BF. The percent sign
    // must be encoded as well (%25), or a name that holds one would read as an escape.
    EXPECT_EQ(LinkPolicy::FileUrl("/x/%#?;\"'\n\xD0\xBF"), "file:///x/%25%23%3F%3B%22%27%0A%D0%BF");
}

// Publisher names carry blanks (one account's name even starts with one): the search link
// built for them opens, and the same link written by hand with the blank is still refused.
TEST(LinkPolicyTest, StoreSearchesForNamesWithBlanksOpen) {
    struct Case {
        std::string name;
        std::string link;
    };
    // Left raw, '&' would start a new query key, '#' would cut the query off, and the '%' in "100%
    // fun" would be a broken escape. Tab and newline, which the policy refuses as they are, pass
    // as %09 and %0A. Letters, digits and "-", "_", "." and "~" stay readable.
    const std::vector<Case> cases = {
        {" Brennick", "market://search?q=pub:%20Brennick"},
        {"Example Studio", "market://search?q=pub:Example%20Studio"},
        {"Kestrune", "market://search?q=pub:Kestrune"},
        {"A&B ?#=", "market://search?q=pub:A%26B%20%3F%23%3D"},
        {"100% fun", "market://search?q=pub:100%25%20fun"},
        {"\xD0\x9C\xD0\xB8", "market://search?q=pub:%D0%9C%D0%B8"},
        {"tab\tand\nline", "market://search?q=pub:tab%09and%0Aline"},
        {"plain-name_v1.2~x", "market://search?q=pub:plain-name_v1.2~x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device;
        const std::string link = LinkPolicy::StoreSearch(c.name);
        EXPECT_EQ(link, c.link);
        // Asked separately from OpenLink so that a failure prints the reason for the refusal.
        EXPECT_EQ(LinkPolicy::Refusal(link), "");
        EXPECT_TRUE(device.OpenLink(link));
        EXPECT_EQ(device.openedLinks, std::vector<std::string>{c.link});
    }
    FakeDevice device;
    LogCapture log;
    // OpenLink does not repair a link: encoding is the job of StoreSearch, before the link gets
    // here.
    EXPECT_FALSE(device.OpenLink("market://search?q=pub: Brennick"));
    EXPECT_TRUE(device.openedLinks.empty());
}

// The app's store page: the configured address and the package id, which cannot add a
// query key of its own or break the link whatever it holds.
TEST(LinkPolicyTest, AQueryValueIsAppendedEncodedAndTheLinkOpens) {
    // Ends in "id=", so the value goes straight onto the end. The base is kept as written; only
    // the value is encoded.
    const std::string base = "https://store.example/apps/details?id=";
    struct Case {
        std::string value;
        std::string link;
    };
    // In "a&hl=ru" both '&' and '=' are encoded, so the whole text stays the value of id and no hl
    // key appears. The '#' in "a b#c" likewise cannot start a fragment.
    const std::vector<Case> cases = {
        {"com.kestrune.mirabloc", base + "com.kestrune.mirabloc"},
        {"com.x_y-z~1", base + "com.x_y-z~1"},
        {"a&hl=ru", base + "a%26hl%3Dru"},
        {"a b#c", base + "a%20b%23c"},
        {"\xD0\x9C", base + "%D0%9C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FakeDevice device;
        const std::string link = LinkPolicy::WithQueryValue(base, c.value);
        EXPECT_EQ(link, c.link);
        EXPECT_TRUE(device.OpenLink(link));
        EXPECT_EQ(device.openedLinks, std::vector<std::string>{c.link});
    }
}
