// Lays a Document out as the reference formatter does with its default settings, so a
// record we write is byte for byte the one the original game would have stored:
// - objects breadth-first from the root, each in the order it was first referenced;
//   strings inline at their first use;
// - object ids renumbered from 1 with the formatter's counter (see Writer.cpp);
// - the first object of a class gets a full record with member types, later ones a
//   ClassWithId naming the first;
// - a library record right before the first record that needs it;
// - runs of null array elements folded into null-run records.
// The ids in the Document only say which values name the same object.
#pragma once

#include "platform/nrbf/Document.h"
#include "platform/nrbf/Result.h"

#include <cstdint>
#include <vector>

namespace nrbf {

class Writer {
public:
    // Fails (with nothing written) when a value does not fit its declared type or names an
    // object the document does not hold.
    static Result<std::vector<std::uint8_t>> Write(const Document& document);
};

}  // namespace nrbf
