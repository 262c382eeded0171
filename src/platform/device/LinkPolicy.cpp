/*
 * Decides whether a link may be handed to the system and builds the link forms the program makes
 * itself. Refusal scans the whole text for length, characters and escapes first, and only then
 * passes the part after the scheme to the https or market check, so those two can assume clean URI
 * characters. An empty string means accepted; any other result is the reason, worded for a log.
 * The building functions share PercentEncode and do not call Refusal, so a caller that needs a
 * built link checked has to do that itself.
 */
#include "platform/device/LinkPolicy.h"

#include <cctype>

namespace {
// The cast matters because the cctype functions are undefined for negative values, which a plain
// char can hold for bytes above 0x7F.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool IsUnreserved(char c) { return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool IsUriChar(char c) {
    if (IsUnreserved(c)) return true;
    switch (c) {
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':  // gen-delims
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':  // sub-delims
        case '+':
        case ',':
        case ';':
        case '=':
        case '%': return true;
        default: return false;
    }
}

// Only the text is lowered, so the prefix must be given in lower case or it can never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

std::string HttpsRefusal(std::string_view rest) {
    // With no delimiter, end is npos and substr takes the whole rest. For "a.example:80/x?y" the
    // authority is "a.example:80".
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    if (authority.empty()) return "the address has no host";
    if (authority.find('@') != std::string_view::npos) return "the address carries a user part";
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty()) return "the address has no host";
    // Brackets are not in this set, so a literal IPv6 host is refused although the character scan
    // lets "[" and "]" through.
    for (char c : host) {
        if (!IsAlnum(c) && c != '.' && c != '-') return "the host is not a plain name";
    }
    if (colon != std::string_view::npos) {
        // Everything after the first colon counts as the port, so "a:1:2" is refused for the colon
        // in "1:2".
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return "the port is not a number";
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return "the port is not a number";
        }
    }
    return {};
}

std::string MarketRefusal(std::string_view rest) {
    for (std::string_view kind : {std::string_view("details?"), std::string_view("search?")}) {
        // substr clamps to what is there, so a rest shorter than the kind merely compares unequal.
        // The comparison keeps case: "Details?" is not accepted.
        if (rest.substr(0, kind.size()) == kind) {
            if (rest.size() == kind.size()) return "the store link has an empty query";
            return {};
        }
    }
    return "the store link is neither a details nor a search link";
}
// Every byte but letters, digits, -._~ (and, when asked, "/") as %XX.
std::string PercentEncode(std::string_view text, bool keepSlash) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (IsUnreserved(c) || (keepSlash && c == '/')) {
            out += c;
        } else {
            // Unsigned, so that the shift gives an index from 0 to 15 for bytes above 0x7F too:
            // 0xE9 yields 14 and 9, written "%E9".
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0x0F];
        }
    }
    return out;
}
}  // namespace

std::string LinkPolicy::Refusal(std::string_view url) {
    if (url.empty()) return "the link is empty";
    if (url.size() > kMaxLength) return "the link is longer than " + std::to_string(kMaxLength) + " characters";
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        const auto u = static_cast<unsigned char>(c);
        // Tested before IsUriChar, so the message below only ever quotes a printable character.
        if (u <= 0x20 || u >= 0x7F) return "the link holds a space, a control or a non-ASCII character";
        if (!IsUriChar(c)) return std::string("the link holds the character '") + c + "'";
        // The bound is tested first, which keeps both look-aheads inside the text: in a link
        // ending in "%4", i + 2 equals the size and the link is refused unread.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
            return "the link holds a broken %-escape";
    }
    if (StartsWithNoCase(url, "https://")) return HttpsRefusal(url.substr(8));
    if (StartsWithNoCase(url, "market://")) return MarketRefusal(url.substr(9));
    return "only https:// and market:// links are opened";
}

std::string LinkPolicy::StoreWebLink(std::string_view url, std::string_view webBase) {
    // SdlDevice::DoOpenLink compares the result with its input to learn whether a mapping took
    // place, so the unchanged return must stay exact.
    if (webBase.empty() || !StartsWithNoCase(url, "market://")) return std::string(url);
    std::string out(webBase);
    if (out.back() != '/') out += '/';
    out += url.substr(9);
    return out;
}

std::string LinkPolicy::StoreSearch(std::string_view publisher) {
    return "market://search?q=pub:" + PercentEncode(publisher, false);
}

std::string LinkPolicy::WithQueryValue(std::string_view addressEndingInKey, std::string_view value) {
    return std::string(addressEndingInKey) + PercentEncode(value, false);
}

std::string LinkPolicy::FileUrl(const std::filesystem::path& absolutePath) {
    return "file://" + PercentEncode(absolutePath.generic_string(), true);
}
