// Reads any MS-NRBF data stream into a Document. The input is untrusted (a save file can
// be edited by hand): every read is bounds-checked, nesting and sizes are limited, no
// allocation follows a declared length the rest of the input could not hold, and every
// fault comes back as an error with the offset where it was found.
#pragma once

#include "platform/nrbf/Document.h"
#include "platform/nrbf/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace nrbf {

// Class records written without member types (the formatter's "types when needed" form)
// carry raw primitives whose sizes only the class itself knows. A reader can take those
// only for classes it is told about; members are matched by name.
struct KnownClass {
    std::string nameKey;  // ClassNameKey() of the class name
    std::vector<std::pair<std::string, MemberType>> members;
};

struct ReadLimits {
    std::size_t maxInputBytes = 16u << 20;
    int maxDepth = 64;                   // objects written inline inside objects
    std::size_t maxElements = 1u << 20;  // array elements of the whole stream, null runs included
    // Names held by the object table. Each object carries its class's names, and a
    // 9-byte ClassWithId record repeats them, so this is not bounded by the input size.
    std::size_t maxNameBytes = 64u << 20;

    bool operator==(const ReadLimits&) const = default;
};

struct ReadOptions {
    std::vector<KnownClass> knownClasses;
    ReadLimits limits;
};

// Why a stream of `bytes` is refused under a limit of `limit` bytes: what Read answers for
// it, and what every place that checks the size before reading says.
std::string OverSizeLimit(std::size_t bytes, std::size_t limit);

class Reader {
public:
    // The stream must be a header, records, and a MessageEnd; bytes after it are counted
    // in Document::trailingBytes and otherwise ignored. On success every reference names a
    // defined object and the root id is defined.
    static Result<Document> Read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});
};

}  // namespace nrbf
