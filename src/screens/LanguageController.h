// The game's texts in its two languages. Code that builds a text at run time (a toast, the
// share text) asks GetString for it by a short code; texts laid out in a scene are
// translated by LocalizeText instead.
//
// Promises:
// - The language is the device's, read at every call (Device::Language, which follows
//   `--lang` when given): Russian when it is "ru", English for every other language.
//   There is no setting of the game's own.
// - GetString(code) is the entry's text in that language, or `code` itself when no entry
//   has that code (compared byte for byte, first entry wins).
// - The table is fixed: twelve entries, built once, in the order below.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class LanguageController {
public:
    LanguageController() = delete;

    // One text: val[kRu] is the Russian one, val[kEn] the English one.
    struct Trans {
        Trans(std::string code, std::array<std::string, 2> val) : code(std::move(code)), val(std::move(val)) {}
        std::string code;
        std::array<std::string, 2> val;
    };
    static constexpr std::size_t kRu = 0;
    static constexpr std::size_t kEn = 1;
    static constexpr std::size_t kCount = 12;

    static const std::array<Trans, kCount>& translations();

    static std::string GetString(std::string_view code);

    // Whether the game speaks Russian now (the device's language is Russian).
    static bool IsRussian();
    // The language the game speaks now: "ru" or "en".
    static const char* Language();
};
