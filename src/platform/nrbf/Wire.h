// The wire form of an MS-NRBF stream, in one place for the reader, the writer and the
// game's direct codec (gameflow/DataSaveCodec): the record kinds that open every record,
// little-endian integers, and the 7-bit length prefix of strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nrbf {

// The byte that opens each record.
enum class RecordKind : std::uint8_t {
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

constexpr std::uint8_t KindByte(RecordKind k) { return static_cast<std::uint8_t>(k); }

// The header record's size: its kind byte, root id, header id, major and minor version.
constexpr std::size_t kHeaderBytes = 17;

// ---- little-endian integers ----

inline std::uint64_t LoadLE(const std::uint8_t* p, std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

inline std::int32_t LoadI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLE(p, 4)));
}

inline void StoreI32(std::uint8_t* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline void AppendLE(std::vector<std::uint8_t>& out, std::uint64_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void AppendI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    AppendLE(out, static_cast<std::uint32_t>(v), 4);
}

// ---- the length prefix of strings ----
// Seven bits a byte, the lowest first; the top bit is set on every byte but the last. A
// length is at most 2^31 - 1, so at most 5 bytes, and the writer uses the fewest.

constexpr std::size_t kMaxLengthPrefixBytes = 5;

inline void AppendLengthPrefix(std::vector<std::uint8_t>& out, std::uint32_t length) {
    do {
        auto b = static_cast<std::uint8_t>(length & 0x7f);
        length >>= 7;
        out.push_back(length != 0 ? static_cast<std::uint8_t>(b | 0x80) : b);
    } while (length != 0);
}

struct LengthPrefix {
    enum class Fault : std::uint8_t {
        None,
        Truncated,  // the input ends inside the prefix
        TooLong,    // more than `maxBytes` bytes
        TooLarge,   // beyond 2^31 - 1
    };
    std::uint32_t length = 0;
    std::size_t bytes = 0;  // the prefix's own bytes; on a fault, those read before it
    Fault fault = Fault::None;
};

// The prefix at the start of `in`. `maxBytes` may be lower than 5 where a caller knows no
// longer prefix can be the shortest for what it reads.
inline LengthPrefix ReadLengthPrefix(std::span<const std::uint8_t> in, std::size_t maxBytes = kMaxLengthPrefixBytes) {
    LengthPrefix p;
    for (std::size_t i = 0;; ++i) {
        if (i == maxBytes) {
            p.fault = LengthPrefix::Fault::TooLong;
            return p;
        }
        if (i == in.size()) {
            p.fault = LengthPrefix::Fault::Truncated;
            return p;
        }
        const std::uint8_t b = in[i];
        p.bytes = i + 1;
        p.length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
        if (i == 4 && (b & 0x78) != 0) {
            p.fault = LengthPrefix::Fault::TooLarge;
            return p;
        }
        if ((b & 0x80) == 0) return p;
    }
}

}  // namespace nrbf
