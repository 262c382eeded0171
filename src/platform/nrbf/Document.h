// The object model of an MS-NRBF stream: what the reader produces and the writer lays out.
// Objects sit in one table under their object ids; values name them by id, so shared
// objects, forward references and cycles need no special shape.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of a member or of array elements. `primitive` is meaningful for
// Primitive and PrimitiveArray, `className` for SystemClass and Class, `library` (the
// assembly name, not its stream id) for Class.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
    std::string library;

    static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static MemberType Of(BinaryType b) { return {b, PrimitiveType::Int32, {}, {}}; }

    bool operator==(const MemberType&) const = default;
};

// A raw primitive as it stood in the stream: the little-endian bytes zero-extended into
// `bits`, except Char (its UTF-8 bytes), Decimal (its text) and String, kept in `text`.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::string text;

    static Primitive Int32(std::int32_t v) { return {PrimitiveType::Int32, static_cast<std::uint32_t>(v), {}}; }
    static Primitive Boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u, {}}; }
    static Primitive Single(float v);

    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    bool AsBoolean() const { return bits != 0; }  // any non-zero byte is true, as the formatter reads it
    float AsSingle() const;

    bool operator==(const Primitive&) const = default;
};

// Null, a primitive (raw in its member or array, or boxed), or a reference to an object.
class Value {
public:
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Value() = default;
    Value(Primitive p) : kind_(Kind::Primitive), primitive_(std::move(p)) {}  // NOLINT
    static Value Ref(std::int32_t id) {
        Value v;
        v.kind_ = Kind::Reference;
        v.ref_ = id;
        return v;
    }

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsPrimitive() const { return kind_ == Kind::Primitive; }
    bool IsReference() const { return kind_ == Kind::Reference; }
    const Primitive& AsPrimitive() const { return primitive_; }  // only when IsPrimitive()
    std::int32_t RefId() const { return ref_; }                  // only when IsReference()

    bool operator==(const Value&) const = default;

private:
    Kind kind_ = Kind::Null;
    std::int32_t ref_ = 0;
    Primitive primitive_;
};

struct Member {
    std::string name;
    MemberType type;
    Value value;

    bool operator==(const Member&) const = default;
};

// `library` is empty for classes of the core library (recorded without a library).
struct ClassObject {
    std::string name;
    std::string library;
    std::vector<Member> members;

    const Member* Find(std::string_view memberName) const;
    bool operator==(const ClassObject&) const = default;
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Elements in row-major order; their count is the product of `lengths`. Primitive element
// types hold primitives, every other element type holds nulls and references.
struct ArrayObject {
    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;  // only for the offset shapes, one per dimension
    MemberType elementType;
    std::vector<Value> elements;

    // One dimension counted from 0: what a plain `T[]` is.
    bool IsVector() const {
        return lengths.size() == 1 && (shape == ArrayShape::Single || shape == ArrayShape::Jagged);
    }
    bool operator==(const ArrayObject&) const = default;
};

struct StringObject {
    std::string value;
    bool operator==(const StringObject&) const = default;
};

struct Object {
    std::int32_t id = 0;
    std::variant<ClassObject, ArrayObject, StringObject> body;

    const ClassObject* AsClass() const { return std::get_if<ClassObject>(&body); }
    const ArrayObject* AsArray() const { return std::get_if<ArrayObject>(&body); }
    const StringObject* AsString() const { return std::get_if<StringObject>(&body); }
    bool operator==(const Object&) const = default;
};

struct Document {
    std::int32_t rootId = 1;
    std::int32_t headerId = -1;
    std::map<std::int32_t, Object> objects;
    std::size_t trailingBytes = 0;  // bytes after MessageEnd, ignored as the formatter does

    const Object* Find(std::int32_t id) const;
    const Object* Root() const { return Find(rootId); }
    // The object a value names, or nullptr for null, primitives and unknown ids.
    const Object* Deref(const Value& v) const { return v.IsReference() ? Find(v.RefId()) : nullptr; }
};

// A class name with the assembly qualifications of its generic arguments removed, so that
// names written by other library versions compare equal:
// "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, ...]]"
// gives "System.Collections.Generic.List`1[[System.Int32]]".
std::string ClassNameKey(std::string_view name);

// Raw size of a fixed-size primitive, 0 for the variable-size ones (Char, Decimal, String)
// and for Null, -1 for values that are no primitive type.
int PrimitiveSize(std::uint8_t type);

}  // namespace nrbf
