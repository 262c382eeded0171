/*
 * Parses an MS-NRBF byte stream into a Document in one forward pass, or gives the reason it could
 * not. Run reads the header and then the top-level records; an object's members and elements
 * recurse through ReadValueRecord and ReadObject, and each finished object lands in one table
 * under its id. Libraries and class layouts must come before their use, while references may point
 * forward and are therefore checked after the last record. Limits on input size, array elements,
 * copied names and nesting bound the work. Failures travel as a ParseError up to Reader::Read,
 * which turns them into an error result.
 */
#include "platform/nrbf/Reader.h"

#include "platform/nrbf/Wire.h"

#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <set>

namespace nrbf {
namespace {

// Thrown inside the parser only and turned into an Error at its boundary.
struct ParseError {
    std::string reason;
};

using enum RecordKind;

constexpr int kMaxRank = 32;  // the runtime's own limit

std::string Hex(std::size_t offset) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%zx", offset);
    return buf;
}

// True for the records that define an object with an id of its own. The two range tests depend on
// the numeric order of RecordKind.
bool IsObjectKind(std::uint8_t kind) {
    return (kind >= KindByte(ClassWithId) && kind <= KindByte(BinaryArray)) ||
        (kind >= KindByte(ArraySinglePrimitive) && kind <= KindByte(ArraySingleString));
}

// Accepts the PrimitiveType values that can be read as a value: 0 and 4 are not in the enum, and
// 17 is Null, which has no bytes to read. String (18) passes here but not as the element type of a
// primitive array.
bool IsRawType(std::uint8_t t) { return t != 0 && t != 4 && t != 17 && t <= 18; }
bool IsArrayElementType(std::uint8_t t) { return IsRawType(t) && t != 18; }

// Good for one Run, which moves the document out. It keeps a view of the bytes and a reference to
// the options, so both must outlive it.
class Parser {
public:
    Parser(std::span<const std::uint8_t> in, const ReadOptions& options)
        : in_(in), options_(options), elementsLeft_(options.limits.maxElements),
          nameBytesLeft_(options.limits.maxNameBytes) {}

    Document Run() {
        // The size is checked before the first byte is read, so an oversized input costs no
        // parsing.
        if (in_.size() > options_.limits.maxInputBytes) Throw(OverSizeLimit(in_.size(), options_.limits.maxInputBytes));
        std::size_t at = pos_;
        if (U8() != KindByte(Header)) Fail(at, "the stream does not start with a header record");
        doc_.rootId = I32();
        doc_.headerId = I32();
        std::int32_t major = I32(), minor = I32();
        if (major != 1 || minor != 0)
            Fail(at, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        for (;;) {
            // The offset of the record's kind byte is kept because errors found later in the
            // record are reported there.
            at = pos_;
            std::uint8_t kind = U8();
            // This is the one normal way out of the loop. If the input ends without a MessageEnd
            // record, U8 fails instead.
            if (kind == KindByte(MessageEnd)) break;
            if (kind == KindByte(BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            if (!IsObjectKind(kind)) {
                if (kind == KindByte(MemberPrimitiveTyped) || kind == KindByte(MemberReference) ||
                    kind == KindByte(ObjectNull) || kind == KindByte(ObjectNullMultiple256) ||
                    kind == KindByte(ObjectNullMultiple))
                    Fail(at, "record kind " + std::to_string(kind) + " can only stand inside an object");
                Fail(at, UnknownKind(kind));
            }
            ReadObject(kind, at);
        }
        doc_.trailingBytes = in_.size() - pos_;
        // This has to wait for the end of the stream, since an object may refer to one that is
        // defined after it.
        CheckReferences();
        if (doc_.Find(doc_.rootId) == nullptr)
            Throw("the header names root object " + std::to_string(doc_.rootId) + ", which is never defined");
        // The move is spelled out because doc_ is a member, and returning it by name would copy
        // the whole object table.
        return std::move(doc_);
    }

private:
    // The layout shared by all objects of one class record. names and types run in parallel:
    // types[i] belongs to names[i], and FinishClass indexes both with the same i.
    struct ClassMeta {
        std::string name;
        std::string library;
        std::vector<std::string> names;
        std::vector<MemberType> types;
        std::size_t nameBytes = 0;  // what one object of the class copies

        // Must run once name, library, names and types are filled in. A class "Point" without a
        // library and with Int32 members "x" and "y" counts 5 + 1 + 1 = 7 bytes, charged again for
        // each object of the class.
        void CountNames() {
            nameBytes = name.size() + library.size();
            for (const std::string& n : names) nameBytes += n.size();
            for (const MemberType& t : types) nameBytes += t.className.size() + t.library.size();
        }
    };

    // For faults that concern the stream as a whole; Fail below puts the offset in front. Inside
    // this class that Fail hides the namespace's function of the same name, which builds an error
    // result.
    [[noreturn]] static void Throw(std::string reason) { throw ParseError{std::move(reason)}; }
    [[noreturn]] static void Fail(std::size_t at, const std::string& what) {
        Throw("at offset " + Hex(at) + ": " + what);
    }

    static std::string UnknownKind(std::uint8_t kind) {
        if (kind == KindByte(MethodCall) || kind == KindByte(MethodReturn))
            return "record kind " + std::to_string(kind) + " is a remoting message, not data";
        if (kind == KindByte(Header)) return "a second header record";
        return "unknown record kind " + std::to_string(kind);
    }

    // Counts on pos_ not passing the end of the input, as the unsigned subtraction would wrap
    // otherwise.
    std::size_t Remaining() const { return in_.size() - pos_; }

    void Need(std::size_t n, const char* what) const {
        // Comparing with what is left, and not adding n to pos_, keeps a huge n from overflowing.
        if (n > Remaining())
            Fail(pos_,
                 std::string("the stream ends inside ") + what + " (" + std::to_string(n) + " bytes needed, " +
                     std::to_string(Remaining()) + " left)");
    }

    // The fixed-size reads go through here: the bounds check comes first, then the load, then the
    // cursor moves. A failed read leaves pos_ at the start of the value.
    std::uint64_t RawLE(std::size_t n, const char* what) {
        Need(n, what);
        std::uint64_t v = LoadLE(in_.data() + pos_, n);
        pos_ += n;
        return v;
    }
    std::uint8_t U8(const char* what = "a record") { return static_cast<std::uint8_t>(RawLE(1, what)); }
    // Goes through the unsigned 32-bit type to restore the sign: the bytes FF FF FF FF load as
    // 0xffffffff and come out as -1.
    std::int32_t I32(const char* what = "a record") {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(RawLE(4, what)));
    }

    // A count that is about to size something: it must not be negative.
    std::int32_t Count(const char* what) {
        std::size_t at = pos_;
        std::int32_t n = I32(what);
        if (n < 0) Fail(at, std::string(what) + " " + std::to_string(n) + " is negative");
        return n;
    }

    // Reads a length prefix and then that many bytes, which are copied as they stand, without a
    // check that they are valid UTF-8.
    std::string String(const char* what) {
        std::size_t at = pos_;
        const LengthPrefix prefix = ReadLengthPrefix(in_.subspan(pos_));
        pos_ += prefix.bytes;
        switch (prefix.fault) {
            case LengthPrefix::Fault::None: break;
            // Need is called here for its error message. It counts on the prefix bytes just
            // skipped having reached the end of the input.
            case LengthPrefix::Fault::Truncated: Need(1, what); break;
            case LengthPrefix::Fault::TooLong:
                Fail(at, std::string("the length of ") + what + " has more than 5 bytes");
            case LengthPrefix::Fault::TooLarge: Fail(at, std::string("the length of ") + what + " is beyond 2^31 - 1");
        }
        const std::uint32_t length = prefix.length;
        // Checked before the string is built, so a length near 2^31 in a short stream fails
        // without a large allocation.
        if (length > Remaining())
            Fail(at, std::string("the length of ") + what + " (" + std::to_string(length) + ") runs past the end");
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // Reads a value that has no record kind in front; the caller already knows the type from a
    // type byte or the class layout.
    Primitive Raw(std::uint8_t type) {
        Primitive p;
        p.type = static_cast<PrimitiveType>(type);
        // A positive size means fixed-width bits. Char, Decimal and String give 0 and are told
        // apart below.
        int size = PrimitiveSize(type);
        if (size > 0) {
            p.bits = RawLE(static_cast<std::size_t>(size), "a primitive value");
            return p;
        }
        if (type == static_cast<std::uint8_t>(PrimitiveType::Decimal) ||
            type == static_cast<std::uint8_t>(PrimitiveType::String)) {
            p.text = String("a primitive value");
            return p;
        }
        if (type == static_cast<std::uint8_t>(PrimitiveType::Char)) {
            std::size_t at = pos_;
            std::uint8_t lead = U8("a Char");
            // The high bits of the lead byte give the length of the character: 0x41 gives 1, 0xC3
            // gives 2, 0xE2 gives 3 and 0xF0 gives 4. A continuation byte such as 0x82 matches
            // none of them and gives 0.
            int n = lead < 0x80         ? 1
                : (lead & 0xe0) == 0xc0 ? 2
                : (lead & 0xf0) == 0xe0 ? 3
                : (lead & 0xf8) == 0xf0 ? 4
                                        : 0;
            if (n == 0) Fail(at, "a Char does not start a UTF-8 character");
            p.text.push_back(static_cast<char>(lead));
            for (int i = 1; i < n; ++i) {
                std::uint8_t b = U8("a Char");
                // Each further byte must have the form 10xxxxxx; otherwise the read would swallow
                // the start of the next value.
                if ((b & 0xc0) != 0x80) Fail(at, "a Char is not one UTF-8 character");
                p.text.push_back(static_cast<char>(b));
            }
            return p;
        }
        // PrimitiveTypeByte turns such types away when they come from the stream, but the member
        // types in options.knownClasses reach this point unchecked.
        Fail(pos_, "primitive type " + std::to_string(type) + " has no value form");
    }

    // Checks the type where it is read, so the error names the offset of the type byte and not
    // that of a later value.
    std::uint8_t PrimitiveTypeByte(bool forArray) {
        std::size_t at = pos_;
        std::uint8_t t = U8("a primitive type");
        if (!(forArray ? IsArrayElementType(t) : IsRawType(t)))
            Fail(at, "primitive type " + std::to_string(t) + " cannot stand here");
        return t;
    }

    // Returns a reference into the map, and the callers copy the name into their own class or
    // member type.
    const std::string& Library(std::int32_t id, std::size_t at) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail(at, "library id " + std::to_string(id) + " is not defined before its use");
        return it->second;
    }

    void ReadLibrary() {
        std::size_t at = pos_;
        std::int32_t id = I32("a library record");
        std::string name = String("a library name");
        // emplace leaves an existing entry alone and reports false, so a second definition of an
        // id is an error and cannot change the meaning of earlier uses.
        if (!libraries_.emplace(id, std::move(name)).second)
            Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }

    // Takes from one budget shared by all arrays of the stream. With a limit of 100, an array of
    // 60 leaves 40, and a following one of 50 fails. Testing before subtracting keeps
    // elementsLeft_ from wrapping.
    void Charge(std::uint64_t elements, std::size_t at) {
        if (elements > elementsLeft_)
            Fail(at,
                 "an array of " + std::to_string(elements) + " elements is beyond the limit of " +
                     std::to_string(options_.limits.maxElements) + " elements a record may hold");
        elementsLeft_ -= static_cast<std::size_t>(elements);
    }

    // Ids mostly come in ascending order; one past the last goes in without a search.
    template <class Map, class V> static bool Insert(Map& map, std::int32_t id, V&& value) {
        // An id equal to the last one is not less than it, so it takes the search below, which
        // reports the duplicate by returning false.
        if (map.empty() || map.rbegin()->first < id) {
            map.emplace_hint(map.end(), id, std::forward<V>(value));
            return true;
        }
        return map.emplace(id, std::forward<V>(value)).second;
    }

    void Register(Object object, std::size_t at) {
        // Taken out first because the object is moved away before the error message needs its id.
        std::int32_t id = object.id;
        if (!Insert(doc_.objects, id, std::move(object)))
            Fail(at, "object id " + std::to_string(id) + " is defined twice");
    }

    // The member value or array element that follows: one record, after any libraries.
    // Null runs are allowed only for array elements and come back through `nullRun`.
    Value ReadValueRecord(bool inArray, std::int64_t* nullRun) {
        // Loops only to step over library records that stand in front of the value; the other
        // kinds return or fail.
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t kind = U8("a value record");
            switch (kind) {
                case KindByte(BinaryLibrary): ReadLibrary(); continue;
                case KindByte(MemberReference): return Value::Ref(I32("a reference"));
                case KindByte(ObjectNull): return Value();
                // A boxed primitive carries its own type byte, unlike a primitive member, whose
                // type is in the class layout.
                case KindByte(MemberPrimitiveTyped): return Value(Raw(PrimitiveTypeByte(false)));
                case KindByte(ObjectNullMultiple256):
                case KindByte(ObjectNullMultiple):
                    // This test also protects the pointer: FinishClass passes nullptr for nullRun,
                    // and the next line writes through it.
                    if (!inArray) Fail(at, "a run of nulls outside an array");
                    *nullRun = kind == KindByte(ObjectNullMultiple256) ? U8("a null run") : Count("a null run");
                    return Value();
                default: break;
            }
            if (!IsObjectKind(kind)) {
                if (kind == KindByte(MessageEnd)) Fail(at, "the message ends inside an object");
                Fail(at, UnknownKind(kind));
            }
            // Each nested object adds several stack frames, so the limit guards the call stack.
            // Top-level objects come straight from Run and are not counted. The count is not
            // restored when a read throws, as the parser is abandoned then.
            if (++depth_ > options_.limits.maxDepth)
                Fail(at, "objects nested deeper than " + std::to_string(options_.limits.maxDepth));
            std::int32_t id = ReadObject(kind, at);
            --depth_;
            // The owner keeps just the id; the nested object itself is already in the document's
            // table.
            return Value::Ref(id);
        }
    }

    // Expects a kind that passed IsObjectKind, because the default case treats whatever is left as
    // a single-dimension array. The at argument is the offset of the kind byte, and the result is
    // the new object's id.
    std::int32_t ReadObject(std::uint8_t kind, std::size_t at) {
        switch (kind) {
            case KindByte(ClassWithId): return ReadClassWithId(at);
            case KindByte(SystemClassWithMembers):
            case KindByte(ClassWithMembers):
            case KindByte(SystemClassWithMembersAndTypes):
            case KindByte(ClassWithMembersAndTypes): return ReadClass(kind, at);
            case KindByte(BinaryObjectString): {
                Object o;
                o.id = I32("a string record");
                o.body = StringObject{String("a string")};
                std::int32_t id = o.id;
                Register(std::move(o), at);
                return id;
            }
            case KindByte(BinaryArray): return ReadBinaryArray(at);
            default: return ReadSingleArray(kind, at);
        }
    }

    // Reads an object that reuses an earlier layout: its record holds its own id, the id of an
    // object of the same class, and then the member values.
    std::int32_t ReadClassWithId(std::size_t at) {
        std::int32_t id = I32("a class record");
        std::int32_t metaId = I32("a class record");
        auto it = metas_.find(metaId);
        if (it == metas_.end())
            Fail(at,
                 "object " + std::to_string(id) + " takes the class of object " + std::to_string(metaId) +
                     ", which is no earlier class record");
        const ClassMeta* meta = it->second;
        // Entered before the members are read, since a nested record may already name this object
        // as the source of its class. A repeated id keeps the first entry here and is rejected by
        // Register.
        Insert(metas_, id, meta);
        return FinishClass(id, *meta, at);
    }

    // Reads a record that brings its own layout. The stream order is fixed: id, class name, member
    // names, member types if recorded, library id if there is one, then the values.
    std::int32_t ReadClass(std::uint8_t kind, std::size_t at) {
        ClassMeta* meta = metaStore_.emplace_back(std::make_unique<ClassMeta>()).get();
        std::int32_t id = I32("a class record");
        meta->name = String("a class name");
        std::int32_t memberCount = Count("a member count");
        // A member name takes at least its one length byte, so a count above the bytes left cannot
        // be met. Failing here keeps the reserve below from asking for a huge block.
        if (static_cast<std::size_t>(memberCount) > Remaining())
            Fail(at,
                 "class " + meta->name + " declares " + std::to_string(memberCount) +
                     " members, more than the rest of the stream holds");
        meta->names.reserve(static_cast<std::size_t>(memberCount));
        std::set<std::string> seen;
        for (std::int32_t i = 0; i < memberCount; ++i) {
            std::size_t nameAt = pos_;
            meta->names.push_back(String("a member name"));
            // Names must be unique because ClassObject::Find returns the first match, which would
            // hide a second member of the same name.
            if (!seen.insert(meta->names.back()).second)
                Fail(nameAt, "class " + meta->name + " names member " + meta->names.back() + " twice");
        }
        bool typed = kind == KindByte(SystemClassWithMembersAndTypes) || kind == KindByte(ClassWithMembersAndTypes);
        if (typed) ReadMemberTypes(*meta, memberCount);
        if (kind == KindByte(ClassWithMembers) || kind == KindByte(ClassWithMembersAndTypes)) {
            std::size_t libAt = pos_;
            meta->library = Library(I32("a library id"), libAt);
        }
        // Reads nothing from the stream, so it can run after the library id. It must come before
        // CountNames and FinishClass, which both need the types.
        if (!typed) KnownTypes(*meta, at);
        meta->CountNames();
        Insert(metas_, id, static_cast<const ClassMeta*>(meta));
        return FinishClass(id, *meta, at);
    }

    // Takes two passes because the stream lists all the kind bytes first and the details
    // afterwards. For an Int32 member and a SystemClass member it holds 0, 3, then 8, then the
    // class name.
    void ReadMemberTypes(ClassMeta& meta, std::int32_t count) {
        Need(static_cast<std::size_t>(count), "member types");
        meta.types.resize(static_cast<std::size_t>(count));
        for (auto& t : meta.types) {
            std::size_t at = pos_;
            std::uint8_t b = U8();
            if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                Fail(at, "unknown member type " + std::to_string(b));
            t.binary = static_cast<BinaryType>(b);
        }
        for (auto& t : meta.types) ReadTypeInfo(t);
    }

    // Object, String, ObjectArray and StringArray need no further detail, so nothing is read for
    // them.
    void ReadTypeInfo(MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive: t.primitive = static_cast<PrimitiveType>(PrimitiveTypeByte(false)); break;
            case BinaryType::PrimitiveArray: t.primitive = static_cast<PrimitiveType>(PrimitiveTypeByte(true)); break;
            case BinaryType::SystemClass: t.className = String("a class name"); break;
            case BinaryType::Class: {
                t.className = String("a class name");
                std::size_t at = pos_;
                t.library = Library(I32("a library id"), at);
                break;
            }
            default: break;
        }
    }

    void KnownTypes(ClassMeta& meta, std::size_t at) const {
        // Matching on the key ignores assembly names and versions in generic arguments, and needs
        // KnownClass::nameKey to be in the same form. The loop does not stop at a match, so the
        // last matching entry wins.
        std::string key = ClassNameKey(meta.name);
        const KnownClass* known = nullptr;
        for (const KnownClass& k : options_.knownClasses)
            if (k.nameKey == key) known = &k;
        if (known == nullptr)
            Fail(at, "class " + meta.name + " is recorded without member types, and its members are not known");
        for (const std::string& name : meta.names) {
            const MemberType* type = nullptr;
            for (const auto& [n, t] : known->members)
                if (n == name) type = &t;
            if (type == nullptr)
                Fail(at,
                     "class " + meta.name + " is recorded without member types, and its member " + name +
                         " is not known");
            // Types are added in the order of the stream's names, whatever the order in
            // known->members, which keeps names and types parallel.
            meta.types.push_back(*type);
        }
    }

    std::int32_t FinishClass(std::int32_t id, const ClassMeta& meta, std::size_t at) {
        // Charged before anything is copied. A ClassWithId record needs 9 bytes before its values
        // but copies all the names of its class, so the input size alone would not bound the
        // memory used.
        if (meta.nameBytes > nameBytesLeft_)
            Fail(at,
                 "the objects' class and member names pass the limit of " +
                     std::to_string(options_.limits.maxNameBytes) + " bytes");
        nameBytesLeft_ -= meta.nameBytes;
        ClassObject c;
        c.name = meta.name;
        c.library = meta.library;
        c.members.reserve(meta.names.size());
        for (std::size_t i = 0; i < meta.names.size(); ++i) {
            // This reference stays valid while nested records add new layouts, because each
            // ClassMeta has its own heap allocation.
            const MemberType& t = meta.types[i];
            // Primitive members stand in the stream as bare bytes, whereas all other members are
            // full records with a kind byte.
            Value v = t.binary == BinaryType::Primitive ? Value(Raw(static_cast<std::uint8_t>(t.primitive)))
                                                        : ReadValueRecord(false, nullptr);
            c.members.push_back(Member{meta.names[i], t, std::move(v)});
        }
        Object o;
        o.id = id;
        o.body = std::move(c);
        // Comes after the members, so nested objects enter the table before their owner.
        Register(std::move(o), at);
        return id;
    }

    std::int32_t ReadBinaryArray(std::size_t at) {
        ArrayObject a;
        std::int32_t id = I32("an array record");
        std::size_t shapeAt = pos_;
        std::uint8_t shape = U8("an array record");
        if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset))
            Fail(shapeAt, "unknown array shape " + std::to_string(shape));
        a.shape = static_cast<ArrayShape>(shape);
        std::size_t rankAt = pos_;
        std::int32_t rank = I32("an array record");
        if (rank < 1 || rank > kMaxRank) Fail(rankAt, "array rank " + std::to_string(rank) + " is not 1 to 32");
        // The product of all lengths: 2, 3 and 4 give 24 elements in one flat list. A length of 0
        // makes it 0, and later lengths cannot raise it again.
        std::uint64_t count = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            std::int32_t n = Count("an array length");
            a.lengths.push_back(n);
            count *= static_cast<std::uint64_t>(n);
            if (count > options_.limits.maxElements) Charge(count, at);  // fails; also stops overflow
        }
        // Lower bounds are present in the stream for these three shapes alone; reading them for
        // another shape would take the element type byte for data.
        if (a.shape == ArrayShape::SingleOffset || a.shape == ArrayShape::JaggedOffset ||
            a.shape == ArrayShape::RectangularOffset)
            for (std::int32_t i = 0; i < rank; ++i) a.lowerBounds.push_back(I32("a lower bound"));
        std::size_t typeAt = pos_;
        std::uint8_t b = U8("an array record");
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            Fail(typeAt, "unknown element type " + std::to_string(b));
        a.elementType.binary = static_cast<BinaryType>(b);
        if (a.elementType.binary == BinaryType::Primitive) {
            // Not left to ReadTypeInfo, which would accept String as a primitive type; an array of
            // primitives may not have it.
            a.elementType.primitive = static_cast<PrimitiveType>(PrimitiveTypeByte(true));
        } else {
            ReadTypeInfo(a.elementType);
        }
        ReadElements(a, count, at);
        Object o;
        o.id = id;
        o.body = std::move(a);
        Register(std::move(o), at);
        return id;
    }

    // Reads the short array forms, which have one dimension and no shape, rank or lower bounds.
    // The shape keeps its default, Single, so IsVector holds for the result.
    std::int32_t ReadSingleArray(std::uint8_t kind, std::size_t at) {
        ArrayObject a;
        std::int32_t id = I32("an array record");
        std::int32_t length = Count("an array length");
        a.lengths.push_back(length);
        if (kind == KindByte(ArraySinglePrimitive)) {
            a.elementType = MemberType::Primitive(static_cast<PrimitiveType>(PrimitiveTypeByte(true)));
        } else {
            a.elementType =
                MemberType::Of(kind == KindByte(ArraySingleObject) ? BinaryType::Object : BinaryType::String);
        }
        ReadElements(a, static_cast<std::uint64_t>(length), at);
        Object o;
        o.id = id;
        o.body = std::move(a);
        Register(std::move(o), at);
        return id;
    }

    // Fills the elements for both array forms. The charge comes first so that no memory is
    // reserved for an array beyond the limit.
    void ReadElements(ArrayObject& a, std::uint64_t count, std::size_t at) {
        Charge(count, at);
        if (a.elementType.binary == BinaryType::Primitive) {
            int size = PrimitiveSize(static_cast<std::uint8_t>(a.elementType.primitive));
            // The fewest bytes the elements can take: 1000 Int32 values need 4000, while a Char or
            // Decimal counts as 1 each. This makes the reserve below proportional to the input
            // that is really there.
            std::uint64_t least = count * static_cast<std::uint64_t>(size > 0 ? size : 1);
            if (least > Remaining())
                Fail(at,
                     "an array of " + std::to_string(count) +
                         " elements needs more bytes than the rest of the stream holds");
            a.elements.reserve(static_cast<std::size_t>(count));
            for (std::uint64_t i = 0; i < count; ++i)
                a.elements.emplace_back(Raw(static_cast<std::uint8_t>(a.elementType.primitive)));
            return;
        }
        // Each element is a record of at least one byte, but a null run stands for many.
        a.elements.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, Remaining())));
        std::uint64_t i = 0;
        while (i < count) {
            std::size_t elemAt = pos_;
            // -1 means that no null run was read. A single null leaves it untouched and is pushed
            // as one element, while a run of 0 adds nothing and the loop reads on.
            std::int64_t run = -1;
            Value v = ReadValueRecord(true, &run);
            if (run >= 0) {
                // Compared with the places left, so the list cannot grow beyond the product of the
                // lengths: with 10 elements and 7 filled, a run of 3 fits and a run of 4 fails.
                if (static_cast<std::uint64_t>(run) > count - i)
                    Fail(elemAt, "a run of " + std::to_string(run) + " nulls passes the end of its array");
                // The added elements are default Values, which are null.
                a.elements.resize(a.elements.size() + static_cast<std::size_t>(run));
                i += static_cast<std::uint64_t>(run);
            } else {
                a.elements.push_back(std::move(v));
                ++i;
            }
        }
    }

    void CheckValue(const Value& v, std::int32_t owner) const {
        if (v.IsReference() && doc_.objects.find(v.RefId()) == doc_.objects.end())
            Throw("object " + std::to_string(owner) + " refers to object " + std::to_string(v.RefId()) +
                  ", which is never defined");
    }

    // Goes over class members and array elements, the two places that hold values; strings refer
    // to nothing. After it passes, Deref finds an object for each reference in the document.
    void CheckReferences() const {
        for (const auto& [id, o] : doc_.objects) {
            if (const ClassObject* c = o.AsClass())
                for (const Member& m : c->members) CheckValue(m.value, id);
            if (const ArrayObject* a = o.AsArray())
                for (const Value& v : a->elements) CheckValue(v, id);
        }
    }

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    const ReadOptions& options_;
    // The two budgets start at their limits and shrink over the whole stream; they are not reset
    // per object.
    std::size_t elementsLeft_;
    std::size_t nameBytesLeft_;
    int depth_ = 0;
    Document doc_;
    std::map<std::int32_t, std::string> libraries_;
    // Held through unique_ptr so that the pointers in metas_ survive when the vector grows.
    std::vector<std::unique_ptr<ClassMeta>> metaStore_;  // every class record's class info
    std::map<std::int32_t, const ClassMeta*> metas_;     // by the id of each object of the class
};

}  // namespace

std::string OverSizeLimit(std::size_t bytes, std::size_t limit) {
    return "the stream is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(limit) +
        " a record may have";
}

// The boundary for the parser's exceptions: a ParseError becomes its reason, and running out of
// memory becomes an error as well. A document that was partly built is dropped with the Parser, so
// callers get a complete one or none.
Result<Document> Reader::Read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    try {
        return Parser(bytes, options).Run();
    } catch (const ParseError& e) { return Fail(e.reason); } catch (const std::bad_alloc&) {
        return Fail("the stream needs more memory than there is");
    }
}

}  // namespace nrbf
