#include "platform/nrbf/Base64.h"

#include <array>
#include <cstring>

namespace nrbf {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters per 12 input bits: half the lookups of one per 6 bits. The record
// is encoded after every move, so this loop is on the game's main thread.
struct PairTable {
    std::array<char, 2 * 4096> chars{};
    constexpr PairTable() {
        for (int i = 0; i < 4096; ++i) {
            chars[static_cast<std::size_t>(2 * i)] = kAlphabet[i >> 6];
            chars[static_cast<std::size_t>(2 * i + 1)] = kAlphabet[i & 63];
        }
    }
};
constexpr PairTable kPairs;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kDecode = MakeDecodeTable();

// One table per character position with the digit already in place; a character outside
// the alphabet sets bit 31, so four lookups OR-ed together tell at once whether the group
// is clean.
constexpr std::uint32_t kBad = 0x80000000u;
struct ShiftedTables {
    std::array<std::array<std::uint32_t, 256>, 4> at{};
    constexpr ShiftedTables() {
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 256; ++c) {
                std::int8_t d = kDecode[static_cast<std::size_t>(c)];
                at[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] =
                    d < 0 ? kBad : static_cast<std::uint32_t>(d) << (18 - 6 * k);
            }
    }
};
constexpr ShiftedTables kShifted;

std::string Describe(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7f) return std::string("'") + c + "'";
    constexpr char hex[] = "0123456789abcdef";
    return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

// Character by character, with the reason for the first fault. Clean groups before the
// last one take the table loop in Decode; this handles what it stops at.
Result<std::vector<std::uint8_t>> DecodeFrom(std::string_view text, std::size_t start, std::vector<std::uint8_t> out) {
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t g = start; g < text.size(); g += 4) {
        bool last = g + 4 == text.size();
        std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = text[g + k];
            if (k >= digits) {
                v <<= 6;
                continue;  // a padding position, checked by the count above
            }
            std::int8_t d = kDecode[static_cast<unsigned char>(c)];
            if (d < 0) {
                if (c == '=')
                    return Fail("Base64 padding '=' at position " + std::to_string(g + k) + " is not at the end");
                return Fail("bad Base64 character " + Describe(c) + " at position " + std::to_string(g + k));
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (digits >= 3) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (digits >= 4) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    char* p = out.data();
    const std::uint8_t* in = bytes.data();
    std::size_t whole = bytes.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3, p += 4) {
        std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        std::memcpy(p, &kPairs.chars[2 * (v >> 12)], 2);
        std::memcpy(p + 2, &kPairs.chars[2 * (v & 0xfff)], 2);
    }
    std::size_t rest = bytes.size() - whole;
    if (rest != 0) {
        std::uint32_t v = std::uint32_t{in[whole]} << 16;
        if (rest == 2) v |= std::uint32_t{in[whole + 1]} << 8;
        p[0] = kAlphabet[(v >> 18) & 63];
        p[1] = kAlphabet[(v >> 12) & 63];
        p[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        p[3] = '=';
    }
    return out;
}

Result<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return Fail("Base64 text of " + std::to_string(text.size()) +
                    " characters is not a whole number of groups of 4");
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    // Every group but the last holds no padding; they go through the tables until one
    // holds a character outside the alphabet.
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t body = text.size() < 4 ? 0 : text.size() - 4;
    std::size_t g = 0;
    std::uint8_t* p = out.data();
    for (; g < body; g += 4, p += 3) {
        std::uint32_t v =
            kShifted.at[0][in[g]] | kShifted.at[1][in[g + 1]] | kShifted.at[2][in[g + 2]] | kShifted.at[3][in[g + 3]];
        if ((v & kBad) != 0) break;
        p[0] = static_cast<std::uint8_t>(v >> 16);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v);
    }
    out.resize(g / 4 * 3);
    return DecodeFrom(text, g, std::move(out));
}

}  // namespace nrbf
