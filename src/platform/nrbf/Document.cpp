/*
 * Looks up members and objects, moves floats in and out of raw bits, normalises class names and
 * gives primitive sizes. Both Find functions return nullptr when nothing matches, and Root and
 * Deref pass that on to their callers.
 */
#include "platform/nrbf/Document.h"

#include <bit>

namespace nrbf {

Primitive Primitive::Single(float v) { return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(v), {}}; }

float Primitive::AsSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }

const Member* ClassObject::Find(std::string_view memberName) const {
    for (const Member& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

const Object* Document::Find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

std::string ClassNameKey(std::string_view name) {
    // A '[' right after '[' or ',' opens an assembly-qualified generic argument
    // ("[[T, asm],[U, asm]]"); after a name it is an array suffix ("T[]", "T[,]").
    std::string out;
    std::vector<bool> qualified;  // one per open bracket
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '[') {
            char before = i > 0 ? name[i - 1] : '\0';
            // The flag decides what a later comma at this depth means. In "List`1[[A, x],[B, y]]"
            // the outer bracket pushes false and the inner ones true, so ", x" and ", y" are
            // dropped while the comma between the arguments stays, giving "List`1[[A],[B]]".
            qualified.push_back(before == '[' || before == ',');
            out += c;
        } else if (c == ']') {
            if (!qualified.empty()) qualified.pop_back();
            out += c;
        } else if (c == ',' && !qualified.empty() && qualified.back()) {
            // Skip the assembly name up to the bracket that closes this argument.
            while (i + 1 < name.size() && name[i + 1] != ']') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

int PrimitiveSize(std::uint8_t type) {
    // There is no default case, so numbers the enum does not name, such as 0, 4 or 19, fall
    // through to -1.
    switch (static_cast<PrimitiveType>(type)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::String:
        case PrimitiveType::Null: return 0;
    }
    return -1;
}

}  // namespace nrbf
