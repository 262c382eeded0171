// Which links the game may hand to the system, and the address forms it builds itself.
// Links come from configuration and scene values; the check keeps anything but a plain web
// address or store link (a local file, a script, a command line smuggled in) away from the
// system's handler.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

class LinkPolicy {
public:
    static constexpr std::size_t kMaxLength = 2048;

    // Why the link may not be opened; "" when it may. Accepted are:
    // - https://host[:port][/path][?query][#fragment], the host made of letters, digits,
    //   dots and hyphens, no user part;
    // - market://details?… and market://search?… with a non-empty query;
    // each at most kMaxLength characters of the URI character set (letters, digits and
    // -._~:/?#[]@!$&'()*+,;=), with well-formed %XX escapes. The scheme is matched without
    // regard to case. A space, a control or non-ASCII character refuses the link.
    static std::string Refusal(std::string_view url);

    // A market:// link as a web address under webBase ("https://store.example/apps/" and
    // "market://details?id=x" give "https://store.example/apps/details?id=x"); a link that
    // is not a market:// one, or an empty base, comes back unchanged.
    static std::string StoreWebLink(std::string_view url, std::string_view webBase);

    // The store's search for a publisher's games: "market://search?q=pub:" and the name.
    // Every byte of the name but letters, digits and -._~ is percent-encoded, so a name with
    // blanks (" Example Studio" gives "market://search?q=pub:%20Example%20Studio") passes
    // Refusal like any other link. Callers build the link here rather than by appending.
    static std::string StoreSearch(std::string_view publisher);

    // An address that ends in a query key and "=" with the value after it, every byte of
    // the value but letters, digits and -._~ percent-encoded: a configured package id
    // ("com.example.game") stays as it is, one carrying "&" or a blank cannot add a key
    // of its own or break the link. The app's store page is built here.
    static std::string WithQueryValue(std::string_view addressEndingInKey, std::string_view value);

    // file:// address of an absolute path, every byte but letters, digits, -._~ and /
    // percent-encoded ("/tmp/a b.png" gives "file:///tmp/a%20b.png").
    static std::string FileUrl(const std::filesystem::path& absolutePath);
};
