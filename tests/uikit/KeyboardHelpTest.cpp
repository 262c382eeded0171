// The key list a panel shows is held to the keys the game reads: every key a script can
// name is on a line, every name on a line is one the game knows, and each line has its
// words in both languages.
#include "uikit/KeyboardHelp.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/Input.h"

namespace {

TEST(KeyboardHelp, ListsEveryKeyTheGameReadsInBothLanguages) {
    std::set<std::string> listed;
    for (const KeyboardHelpLine& l : KeyboardHelp::Lines()) {
        EXPECT_FALSE(l.keys.empty());
        EXPECT_FALSE(l.en.empty()) << l.keys;
        EXPECT_FALSE(l.keysRu.empty()) << l.keys;
        EXPECT_FALSE(l.ru.empty()) << l.keys;
        EXPECT_NE(l.en, l.ru) << l.keys;
        for (std::string_view name : l.scriptNames) {
            EXPECT_TRUE(name == "back" || KeyFromName(name)) << name << " is no key of the game";
            EXPECT_TRUE(listed.insert(std::string(name)).second) << name << " is on two lines";
        }
    }
    for (const KeyPress& k : NamedKeys()) EXPECT_TRUE(listed.count(KeyName(k))) << KeyName(k) << " is not listed";
    EXPECT_TRUE(listed.count("back"));

    const auto en = KeyboardHelp::Text("en"), ru = KeyboardHelp::Text("ru");
    ASSERT_EQ(en.size(), KeyboardHelp::Lines().size());
    ASSERT_EQ(ru.size(), en.size());
    EXPECT_EQ(en[0], "Arrows, W A S D — move the cursor over the board");
    EXPECT_EQ(ru[0], "Стрелки, W A S D — двигают курсор по полю");
    EXPECT_EQ(KeyboardHelp::Text("de"), en) << "any other language reads English";
}

}  // namespace
