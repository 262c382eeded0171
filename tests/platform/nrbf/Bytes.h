// Builds MS-NRBF streams byte by byte for the reader and writer tests.
#pragma once

#include "platform/nrbf/Base64.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Appends to data and returns itself, so calls chain into one record after another. Nothing is
// checked: ids, counts and order are up to the caller, which lets tests write broken streams as
// easily as valid ones.
class Bytes {
public:
    Bytes& U8(std::uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& LE(std::uint64_t v, int n) {
        // Low byte first: LE(0x1234, 2) appends 34 12. n may be at most 8, as a shift by 64 or
        // more is undefined.
        for (int i = 0; i < n; ++i) data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& I32(std::int32_t v) { return LE(static_cast<std::uint32_t>(v), 4); }
    Bytes& F32(float v) { return LE(std::bit_cast<std::uint32_t>(v), 4); }
    Bytes& Raw(std::initializer_list<std::uint8_t> bytes) {
        data.insert(data.end(), bytes);
        return *this;
    }
    // A length-prefixed string; `prefixBytes` > 0 pads the length to that many 7-bit groups.
    Bytes& Str(std::string_view s, int prefixBytes = 0) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        int written = 0;
        // The body runs at least once, so an empty string still gets its 0 length byte. With
        // prefixBytes 3, a length of 2 becomes 82 80 00: the high bit says that another group
        // follows.
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            ++written;
            bool more = n != 0 || written < prefixBytes;
            U8(more ? (b | 0x80) : b);
        } while (n != 0 || written < prefixBytes);
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // Kind 0, root id, header id -1, then version 1 and 0: 17 bytes in total.
    Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Bytes& End() { return U8(11); }
    // ClassInfo: id, name, member names.
    Bytes& ClassInfo(std::int32_t id, std::string_view name, std::initializer_list<std::string_view> members) {
        // Member types, and a library id where the record kind has one, are not written here; the
        // caller appends them.
        I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (std::string_view m : members) Str(m);
        return *this;
    }

    std::vector<std::uint8_t> data;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

inline std::string FixturePath(const std::string& name) { return std::string(MB_FIXTURE_DIR) + "/nrbf/" + name; }

inline std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
    // The file may end in a newline, which Decode would reject. An unreadable file gives empty
    // text and bad Base64 gives an error; both come out as an empty vector, so callers must check
    // for that.
    auto bytes = nrbf::Base64::Decode(Trimmed(ReadText(FixturePath(name + ".b64"))));
    return bytes.Ok() ? bytes.Value() : std::vector<std::uint8_t>{};
}

// Every NAME.b64 of the record fixtures (tests/fixtures/nrbf), sorted.
inline std::vector<std::string> FixtureNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(FixturePath("")))
        if (e.path().extension() == ".b64") names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps test output stable.
    std::sort(names.begin(), names.end());
    return names;
}
