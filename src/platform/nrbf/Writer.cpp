/*
 * Turns a Document into the bytes of an MS-NRBF stream. Starting at the root, Emitter works
 * through a queue of objects; writing an object's references puts newly met objects at the back,
 * so records come out in the order of first reference and objects the root does not reach are left
 * out. The document's own ids serve only to find objects: the ids in the stream come from
 * IdCounter, so the order of lookups decides the numbers written. A fault found on the way is
 * thrown as WriteError and turned into a failed Result at the entry point.
 */
#include "platform/nrbf/Writer.h"

#include "platform/nrbf/Wire.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

namespace nrbf {
namespace {

using enum RecordKind;

// Thrown from any depth of Emitter and caught in Writer::Write, so the writing methods need no
// error returns.
struct WriteError {
    std::string reason;
};

// The formatter's id counter. It counts lookups, not objects: looking up the object that
// was looked up just before gives its id and leaves the counter alone, any other lookup
// moves the counter on by one, and a new object takes the value the counter had. So a
// repeated reference to an older object uses up a number, while two members in a row that
// name one object do not. Objects are named by their index in the document's table.
class IdCounter {
public:
    explicit IdCounter(std::size_t objects) : ids_(objects, 0) {}

    // Returns the id and whether the object was new.
    std::pair<std::int32_t, bool> Object(std::size_t index) {
        // Lookups root, A, A, root, B give 1, 2, 2, 1, 4: the second A costs nothing, while going
        // back to the root uses up 3.
        if (hasLast_ && !lastIsLibrary_ && lastObject_ == index) return {ids_[index], false};
        hasLast_ = true;
        lastIsLibrary_ = false;
        lastObject_ = index;
        if (ids_[index] != 0) {
            ++next_;
            return {ids_[index], false};
        }
        ids_[index] = next_++;
        return {ids_[index], true};
    }

    // The id of an object already looked up; not a lookup itself.
    std::int32_t IdOf(std::size_t index) const { return ids_[index]; }

    // A library is looked up only the first time it is needed, so it is always new.
    std::int32_t NewLibrary() {
        // Ends a run of lookups of one object: if the same object is looked up again after the
        // library, that counts as a new lookup and uses up a number.
        hasLast_ = true;
        lastIsLibrary_ = true;
        return next_++;
    }

private:
    std::int32_t next_ = 1;
    bool hasLast_ = false;
    bool lastIsLibrary_ = false;
    std::size_t lastObject_ = 0;
    std::vector<std::int32_t> ids_;  // 0 until looked up; ids start at 1
};

// Writes one stream and is then spent, since Run moves the output away. It keeps pointers and
// string views into the document, which must outlive it unchanged.
class Emitter {
public:
    explicit Emitter(const Document& doc) : doc_(doc), ids_(doc.objects.size()) {
        // The table in key order, so an id is found by a binary search and an object is
        // then named by its index.
        keys_.reserve(doc.objects.size());
        objects_.reserve(doc.objects.size());
        for (const auto& [key, object] : doc.objects) {
            keys_.push_back(key);
            objects_.push_back(&object);
        }
        out_.reserve(24 * doc.objects.size() + 64);  // about a short class record each
    }

    // The root is looked up before anything else, so it has id 1. After it the header carries the
    // header id -1 and the version 1.0.
    std::vector<std::uint8_t> Run() {
        std::size_t root = IndexOf(doc_.rootId);
        if (root == kNone) Throw("the root object " + std::to_string(doc_.rootId) + " is not in the document");
        auto [rootId, isNew] = ids_.Object(root);
        (void)isNew;
        queue_.push_back(root);
        Kind(Header);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        // Goes by index because WriteObject appends to the queue, which may move its storage. An
        // object is queued only when its id is new, so reference cycles come to an end.
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            std::size_t index = queue_[next];
            WriteObject(*objects_[index], ids_.IdOf(index));
        }
        Kind(MessageEnd);
        // The output is a member, so without the move it would be copied.
        return std::move(out_);
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The first object of a class, whose record later objects of the class name.
    struct ClassShape {
        std::int32_t firstId;
        const ClassObject* first;
    };

    std::size_t IndexOf(std::int32_t key) const {
        auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
        return it != keys_.end() && *it == key ? static_cast<std::size_t>(it - keys_.begin()) : kNone;
    }

    // Order counts too: a ClassWithId record repeats no names or types, so its values are matched
    // to the first object's members by position alone.
    static bool SameMembers(const ClassObject& a, const ClassObject& b) {
        if (a.members.size() != b.members.size()) return false;
        for (std::size_t i = 0; i < a.members.size(); ++i)
            if (a.members[i].name != b.members[i].name || !(a.members[i].type == b.members[i].type)) return false;
        return true;
    }

    [[noreturn]] static void Throw(std::string reason) { throw WriteError{std::move(reason)}; }

    void U8(std::uint8_t v) { out_.push_back(v); }
    void Kind(RecordKind k) { out_.push_back(KindByte(k)); }
    void LE(std::uint64_t v, int bytes) { AppendLE(out_, v, static_cast<std::size_t>(bytes)); }
    void I32(std::int32_t v) { AppendI32(out_, v); }
    // The prefix counts bytes, not characters: a string of 200 bytes starts with C8 01.
    void String(const std::string& s) {
        AppendLengthPrefix(out_, static_cast<std::uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // For values that stand in the stream without a type byte. A reader takes their size from the
    // declaration, so a value of another type would shift everything after it.
    void Raw(const Primitive& p, PrimitiveType declared) {
        if (p.type != declared)
            Throw("a value of primitive type " + std::to_string(static_cast<int>(p.type)) + " stands where type " +
                  std::to_string(static_cast<int>(declared)) + " is declared");
        RawValue(p);
    }

    void RawValue(const Primitive& p) {
        int size = PrimitiveSize(static_cast<std::uint8_t>(p.type));
        // Tested ahead of the sized types so that any non-zero bits go out as exactly 1.
        if (p.type == PrimitiveType::Boolean) {
            U8(p.bits != 0 ? 1 : 0);
        } else if (size > 0) {
            LE(p.bits, size);
        } else if (p.type == PrimitiveType::Char) {
            // No length is written for a Char; UTF-8 tells it by the first byte.
            if (p.text.empty() || p.text.size() > 4) Throw("a Char value is not one UTF-8 character");
            out_.insert(out_.end(), p.text.begin(), p.text.end());
        } else if (p.type == PrimitiveType::Decimal || p.type == PrimitiveType::String) {
            String(p.text);
        } else {
            Throw("primitive type " + std::to_string(static_cast<int>(p.type)) + " has no value form");
        }
    }

    // On first use this writes a whole record of its own, so it may be called only between
    // records, never after another record's kind byte has gone out.
    std::int32_t Library(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        std::int32_t id = ids_.NewLibrary();
        libraries_.emplace(name, id);
        Kind(BinaryLibrary);
        I32(id);
        String(name);
        return id;
    }

    // Called before a record is opened, so that TypeInfo, which runs inside it, finds the
    // library's id already there.
    void NeedLibraryOf(const MemberType& t) {
        if (t.binary == BinaryType::Class) Library(t.library);
    }

    // The detail that follows a binary type byte; kinds not listed have none.
    void TypeInfo(const MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: String(t.className); break;
            case BinaryType::Class:
                String(t.className);
                I32(libraries_.at(t.library));
                break;
            default: break;
        }
    }

    // The string case is reached only when the root itself is a string, as ValueRecord writes
    // other strings in place.
    void WriteObject(const Object& o, std::int32_t id) {
        if (const ClassObject* c = o.AsClass()) return WriteClass(*c, id);
        if (const ArrayObject* a = o.AsArray()) return WriteArray(*a, id);
        Kind(BinaryObjectString);
        I32(id);
        String(o.AsString()->value);
    }

    void WriteClass(const ClassObject& c, std::int32_t id) {
        // Keyed by views of the document's own strings: a later object of the class costs
        // no copies.
        auto it = shapes_.find({c.library, c.name});
        // Compared with the first object written under this name. One whose members differ gets a
        // full record again and does not replace that first shape.
        if (it != shapes_.end() && SameMembers(*it->second.first, c)) {
            Kind(ClassWithId);
            I32(id);
            I32(it->second.firstId);
        } else {
            // The class's own library goes before those of its members; each new one takes an id,
            // so the order shows in the numbers.
            if (!c.library.empty()) Library(c.library);
            for (const Member& m : c.members) NeedLibraryOf(m.type);
            Kind(c.library.empty() ? SystemClassWithMembersAndTypes : ClassWithMembersAndTypes);
            I32(id);
            String(c.name);
            I32(static_cast<std::int32_t>(c.members.size()));
            // Three passes, because the record holds all names, then all type bytes, then all type
            // details.
            for (const Member& m : c.members) String(m.name);
            for (const Member& m : c.members) U8(static_cast<std::uint8_t>(m.type.binary));
            for (const Member& m : c.members) TypeInfo(m.type);
            if (!c.library.empty()) I32(libraries_.at(c.library));
            if (it == shapes_.end())
                shapes_.emplace(std::make_pair(std::string_view(c.library), std::string_view(c.name)),
                                ClassShape{id, &c});
        }
        for (const Member& m : c.members) {
            if (m.type.binary == BinaryType::Primitive) {
                if (!m.value.IsPrimitive())
                    Throw("member " + m.name + " of " + c.name + " is primitive but holds no primitive");
                Raw(m.value.AsPrimitive(), m.type.primitive);
            } else {
                ValueRecord(m.value);
            }
        }
    }

    // A value that carries its own kind byte: a null, a primitive with its type, or a reference.
    void ValueRecord(const Value& v) {
        if (v.IsNull()) return Kind(ObjectNull);
        if (v.IsPrimitive()) {
            Kind(MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(v.AsPrimitive().type));
            return RawValue(v.AsPrimitive());
        }
        std::size_t index = IndexOf(v.RefId());
        if (index == kNone)
            Throw("a reference to object " + std::to_string(v.RefId()) + ", which the document does not hold");
        const Object* target = objects_[index];
        // Looked up exactly once for each reference written, since a lookup can move the counter.
        auto [id, isNew] = ids_.Object(index);
        // A string's text goes out where it is first referenced; later references name its id.
        if (isNew && target->AsString() != nullptr) {
            Kind(BinaryObjectString);
            I32(id);
            String(target->AsString()->value);
            return;
        }
        // The reference goes out at once, the object's record later, when the queue reaches it.
        if (isNew) queue_.push_back(index);
        Kind(MemberReference);
        I32(id);
    }

    void WriteArray(const ArrayObject& a, std::int32_t id) {
        std::uint64_t count = 1;
        // Lengths 2 and 3 call for 6 elements, held in one flat list.
        for (std::int32_t n : a.lengths) count *= static_cast<std::uint64_t>(n < 0 ? 0 : n);
        if (a.lengths.empty() || count != a.elements.size()) Throw("an array whose lengths do not match its elements");
        bool offset = a.shape == ArrayShape::SingleOffset || a.shape == ArrayShape::JaggedOffset ||
            a.shape == ArrayShape::RectangularOffset;
        if (offset && a.lowerBounds.size() != a.lengths.size()) Throw("an offset array without its lower bounds");
        // Only one-dimensional arrays of primitives, objects or strings have short records; the
        // rest, such as an array of a class, take BinaryArray.
        bool single = a.shape == ArrayShape::Single && a.lengths.size() == 1;
        BinaryType element = a.elementType.binary;
        if (single && element == BinaryType::Primitive) {
            Kind(ArraySinglePrimitive);
            I32(id);
            I32(a.lengths[0]);
            U8(static_cast<std::uint8_t>(a.elementType.primitive));
        } else if (single && (element == BinaryType::Object || element == BinaryType::String)) {
            Kind(element == BinaryType::Object ? ArraySingleObject : ArraySingleString);
            I32(id);
            I32(a.lengths[0]);
        } else {
            NeedLibraryOf(a.elementType);
            Kind(BinaryArray);
            I32(id);
            U8(static_cast<std::uint8_t>(a.shape));
            I32(static_cast<std::int32_t>(a.lengths.size()));
            for (std::int32_t n : a.lengths) I32(n);
            if (offset)
                for (std::int32_t b : a.lowerBounds) I32(b);
            U8(static_cast<std::uint8_t>(element));
            TypeInfo(a.elementType);
        }
        // Primitive elements follow each other bare, with no kind bytes, so a null cannot stand
        // among them.
        if (element == BinaryType::Primitive) {
            for (const Value& v : a.elements) {
                if (!v.IsPrimitive()) Throw("a primitive array holds an element that is no primitive");
                Raw(v.AsPrimitive(), a.elementType.primitive);
            }
            return;
        }
        for (std::size_t i = 0; i < a.elements.size();) {
            if (!a.elements[i].IsNull()) {
                ValueRecord(a.elements[i++]);
                continue;
            }
            // Neighbouring nulls share one record: 3 take two bytes, 255 still fit the one-byte
            // count, and 300 take the five-byte form. Null class members are not joined this way.
            std::size_t run = 0;
            while (i < a.elements.size() && a.elements[i].IsNull()) ++run, ++i;
            if (run == 1) {
                Kind(ObjectNull);
            } else if (run < 256) {
                Kind(ObjectNullMultiple256);
                U8(static_cast<std::uint8_t>(run));
            } else {
                Kind(ObjectNullMultiple);
                I32(static_cast<std::int32_t>(run));
            }
        }
    }

    const Document& doc_;
    std::vector<std::int32_t> keys_;      // the document's ids, ascending
    std::vector<const Object*> objects_;  // the object of each
    std::vector<std::uint8_t> out_;
    IdCounter ids_;
    std::vector<std::size_t> queue_;  // objects to write, by index, in the order first referenced
    // Ids by library name; an entry means the library's record is already in the output.
    std::map<std::string, std::int32_t> libraries_;
    std::map<std::pair<std::string_view, std::string_view>, ClassShape> shapes_;  // by library and class name
};

}  // namespace

// Each call numbers from 1 again. On failure the bytes written so far are dropped and only the
// reason is returned.
Result<std::vector<std::uint8_t>> Writer::Write(const Document& document) {
    try {
        return Emitter(document).Run();
    } catch (const WriteError& e) { return Fail(e.reason); }
}

}  // namespace nrbf
