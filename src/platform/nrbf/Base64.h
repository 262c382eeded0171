// Base64 text as the stored record uses it: the standard alphabet of RFC 4648, "="
// padding, no line breaks.
#pragma once

#include "platform/nrbf/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);

    // Strict: the length must be a multiple of 4, every character must be of the alphabet,
    // and "=" may only close the text (at most two of them). Whitespace is a bad character
    // too: the game never writes any. Unused low bits of the last group are ignored.
    static Result<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace nrbf
