// The keys of the game, as lines a panel can show (the start screen's information panel):
// each line the keys, then what they do, in English and in Russian. One table, read by the
// panel and by the tests that hold it to the keys the game reads.
#pragma once

#include <string_view>
#include <vector>

struct KeyboardHelpLine {
    std::string_view keys;                      // as printed on the keys: "Arrows, W A S D"
    std::string_view en;                        // what they do, in English
    std::string_view keysRu;                    // the same keys as a Russian player reads them
    std::string_view ru;                        // what they do, in Russian
    std::vector<std::string_view> scriptNames;  // the script's names of these keys (`key NAME`)
};

class KeyboardHelp {
public:
    KeyboardHelp() = delete;

    // Every line, in the order a panel shows them.
    static const std::vector<KeyboardHelpLine>& Lines();
    // "keys — what they do", one line each, in that language ("ru" or anything else: English).
    static std::vector<std::string> Text(std::string_view language);
};
