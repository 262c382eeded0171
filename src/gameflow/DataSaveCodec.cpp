/*
 * Converts the progress record to and from its stored binary form, by two routes each way. The
 * general route passes through a Document: DocumentBuilder lays the record out as numbered
 * objects, Mapper reads such objects back, and nrbf::Writer and nrbf::Reader deal with the bytes.
 * The direct route, WriteDirect and ReadDirect, works without a Document; when ReadDirect gives no
 * result, FromBytes falls back to the general one. The table kFields drives building, mapping and
 * the reader's known classes, so they agree on the fields and their types.
 */
#include "gameflow/DataSaveCodec.h"

#include "gameflow/DataSaveForm.h"

#include "platform/nrbf/Base64.h"
#include "platform/nrbf/Writer.h"

#include <bit>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

using nrbf::ArrayObject;
using nrbf::ArrayShape;
using nrbf::BinaryType;
using nrbf::ClassObject;
using nrbf::Document;
using nrbf::Member;
using nrbf::MemberType;
using nrbf::Object;
using nrbf::Primitive;
using nrbf::PrimitiveType;
using nrbf::Result;
using nrbf::Value;
using namespace datasave;

namespace {

// D is DataSave or const DataSave.
template <class D> auto IntField(D& d, std::string_view name) -> decltype(&d.score) {
    // The return type follows D, so one list of names serves the writer (pointer to const) and the
    // reader (pointer it can assign through). The callers dereference the result unchecked: each
    // Field::Int entry of kFields needs its line here, and each Field::Bool entry one in
    // BoolField.
    if (name == "version") return &d.version;
    if (name == "countLaunch") return &d.countLaunch;
    if (name == "boost1") return &d.boost1;
    if (name == "boost2") return &d.boost2;
    if (name == "bestScore") return &d.bestScore;
    if (name == "score") return &d.score;
    if (name == "lastScore") return &d.lastScore;
    if (name == "lastPastNumFigures") return &d.lastPastNumFigures;
    return nullptr;
}

template <class D> auto BoolField(D& d, std::string_view name) -> decltype(&d.isBackMoveNow) {
    if (name == "isContinueGame") return &d.isContinueGame;
    if (name == "isBackMoveNow") return &d.isBackMoveNow;
    if (name == "isCanContinueScreen") return &d.isCanContinueScreen;
    return nullptr;
}

// Any name but blocksCurrent means blocksPrevious; a third block list in kFields would need a
// branch here and in the const overload.
RecordList<BlockData>* BlockField(DataSave& d, std::string_view name) {
    return name == "blocksCurrent" ? &d.blocksCurrent : &d.blocksPrevious;
}

const RecordList<BlockData>& BlockField(const DataSave& d, std::string_view name) {
    return name == "blocksCurrent" ? d.blocksCurrent : d.blocksPrevious;
}

// Braces evaluate their parts from left to right, so p.type is read before p is moved from.
Member Prim(const char* name, Primitive p) { return Member{name, MemberType::Primitive(p.type), Value(std::move(p))}; }

// ---- writing ----

class DocumentBuilder {
public:
    // Good for one Build, which moves the finished document out.
    explicit DocumentBuilder(std::string_view library) : library_(library) {}

    // The root takes its id first, hence 1, and its body is put together apart, because its list
    // members can refer to a list only after that list has been added.
    Document Build(const DataSave& d) {
        doc_.rootId = Add(ClassObject{});  // filled below, once the lists have ids
        ClassObject root{std::string(kDataSaveClass), library_, {}};
        root.members.reserve(std::size(kFields));
        // Two lists that never held anything share the platform's single empty array of
        // their element type; the second then names the first one's array.
        std::int32_t emptyBlocks = 0;
        // Members are appended in the order of kFields, which becomes their order in the stored
        // class.
        for (const FieldInfo& f : kFields) {
            std::string_view name = f.name;
            Value v;
            switch (f.kind) {
                case Field::Int: v = Primitive::Int32(*IntField(d, name)); break;
                case Field::Bool: v = Primitive::Boolean(*BoolField(d, name)); break;
                case Field::Float: v = Primitive::Single(d.adsShowK); break;
                case Field::IntList: v = Value::Ref(IntList(d.idFigures)); break;
                case Field::BlockList: v = Value::Ref(BlockList(BlockField(d, name), emptyBlocks)); break;
            }
            root.members.push_back(Member{f.name, TypeOf(f.kind, library_), std::move(v)});
        }
        doc_.objects[doc_.rootId].body = std::move(root);
        return std::move(doc_);
    }

private:
    // Ids count up from 1, so 0 stays free to mean "none yet" for the shared empty array.
    template <class Body> std::int32_t Add(Body body) {
        std::int32_t id = nextId_++;
        doc_.objects.emplace_hint(doc_.objects.end(), id, Object{id, std::move(body)});  // ids only grow
        return id;
    }

    std::int32_t List(std::string name, MemberType itemsType, std::int32_t items, std::int32_t size,
                      std::int32_t version) {
        // The empty library name marks the list as a core-library class, unlike the record and its
        // blocks, which carry library_.
        ClassObject list{std::move(name), "", {}};
        list.members.reserve(3);
        list.members.push_back(Member{"_items", std::move(itemsType), Value::Ref(items)});
        list.members.push_back(Prim("_size", Primitive::Int32(size)));
        list.members.push_back(Prim("_version", Primitive::Int32(version)));
        return Add(std::move(list));
    }

    std::int32_t IntList(const RecordList<std::int32_t>& l) {
        ArrayObject a;
        a.lengths = {l.Capacity()};
        a.elementType = MemberType::Primitive(PrimitiveType::Int32);
        a.elements.reserve(static_cast<std::size_t>(l.Capacity()));
        for (std::int32_t v : l) a.elements.emplace_back(Primitive::Int32(v));
        // The whole capacity is stored, not just the entries: 3 entries with capacity 4 give four
        // elements, the last a zero, while _size says 3. Reading takes the capacity back from the
        // array's length.
        a.elements.resize(static_cast<std::size_t>(l.Capacity()), Value(Primitive::Int32(0)));
        std::int32_t items = Add(std::move(a));
        return List(std::string(kIntListClass), MemberType::PrimitiveArray(PrimitiveType::Int32), items, l.Count(),
                    l.Version());
    }

    std::int32_t BlockList(const RecordList<BlockData>& l, std::int32_t& emptyArray) {
        std::int32_t items;
        // Only a list of capacity 0 shares the array. One that was emptied but still has capacity
        // writes an array of its own, so that its capacity survives.
        if (l.Capacity() == 0 && emptyArray != 0) {
            items = emptyArray;
        } else {
            ArrayObject a;
            a.lengths = {l.Capacity()};
            a.elementType = MemberType::Class(std::string(kBlockDataClass), library_);
            a.elements.reserve(static_cast<std::size_t>(l.Capacity()));
            for (const BlockData& b : l) {
                ClassObject block{std::string(kBlockDataClass), library_, {}};
                block.members.reserve(2);
                block.members.push_back(Prim("posX", Primitive::Int32(b.posX)));
                block.members.push_back(Prim("posY", Primitive::Int32(b.posY)));
                // Each block is an object of its own, added before the array that refers to it, so
                // the blocks have lower ids than their array.
                a.elements.push_back(Value::Ref(Add(std::move(block))));
            }
            // The spare slots get default Values and refer to no block.
            a.elements.resize(static_cast<std::size_t>(l.Capacity()));
            items = Add(std::move(a));
            if (l.Capacity() == 0) emptyArray = items;
        }
        return List(BlockListClass(library_), MemberType::Class(std::string(kBlockDataClass) + "[]", library_), items,
                    l.Count(), l.Version());
    }

    std::string library_;
    Document doc_;
    std::int32_t nextId_ = 1;
};

// ---- reading ----

struct MapError {
    std::string reason;
};

// Rebuilds a record from a Document. What can be made good (an unknown or missing member, a null
// list, a null block) adds a warning and reading goes on; a value of the wrong type or a list that
// contradicts itself ends the whole read. A Mapper serves one Run, which moves the result out.
class Mapper {
public:
    explicit Mapper(const Document& doc) : doc_(doc) {}

    DecodedDataSave Run() {
        const Object* root = doc_.Root();
        const ClassObject* c = root != nullptr ? root->AsClass() : nullptr;
        if (c == nullptr || c->name != kDataSaveClass)
            Throw("the stored root object is " + Describe(root) + ", not a " + std::string(kDataSaveClass));
        // Handed back with the record, so the caller knows which library name it was stored under.
        out_.library = c->library;
        for (const Member& m : c->members) {
            bool known = false;
            for (const FieldInfo& f : kFields) known = known || m.name == f.name;
            if (!known) Warn("the record's unknown member " + m.name + " is ignored");
        }
        // Starts out as a new record, so a member that is skipped below keeps its initial value.
        DataSave& d = out_.record;
        for (const FieldInfo& f : kFields) {
            // Looked up by name, so the order of the members in the document does not matter.
            const Member* m = c->Find(f.name);
            if (m == nullptr) {
                Warn(std::string("the record has no member ") + f.name + "; it takes the value of a new record");
                continue;
            }
            std::string where = std::string("member ") + f.name;
            switch (f.kind) {
                case Field::Int: *IntField(d, f.name) = Int(m->value, where); break;
                case Field::Bool:
                    *BoolField(d, f.name) = Want(m->value, PrimitiveType::Boolean, where).AsBoolean();
                    break;
                case Field::Float: d.adsShowK = Want(m->value, PrimitiveType::Single, where).AsSingle(); break;
                case Field::IntList: d.idFigures = IntList(m->value, where); break;
                case Field::BlockList: *BlockField(d, f.name) = BlockList(m->value, where); break;
            }
        }
        return std::move(out_);
    }

private:
    [[noreturn]] static void Throw(std::string reason) { throw MapError{std::move(reason)}; }
    void Warn(std::string text) { out_.warnings.push_back(std::move(text)); }

    std::string Describe(const Object* o) const {
        if (o == nullptr) return "missing";
        if (const ClassObject* c = o->AsClass()) return "a " + c->name;
        if (o->AsString() != nullptr) return "a string";
        return "an array";
    }

    std::string Describe(const Value& v) const {
        if (v.IsNull()) return "null";
        if (v.IsPrimitive()) return "a primitive of type " + std::to_string(static_cast<int>(v.AsPrimitive().type));
        return Describe(doc_.Deref(v));
    }

    // `where` is the place of the value in words, or what gives it: it is put together only
    // for a message, not for every block of a board.
    template <class Where> const Primitive& Want(const Value& v, PrimitiveType type, const Where& where) const {
        // The type must match exactly and nothing is converted: a number stored with another
        // primitive type is refused even if its value would fit.
        if (!v.IsPrimitive() || v.AsPrimitive().type != type)
            Throw(Text(where) + " holds " + Describe(v) + " where a primitive of type " +
                  std::to_string(static_cast<int>(type)) + " belongs");
        return v.AsPrimitive();
    }

    template <class Where> std::int32_t Int(const Value& v, const Where& where) const {
        return Want(v, PrimitiveType::Int32, where).AsInt32();
    }

    // A std::string picks this overload and is returned as it is; the template below takes
    // anything else and calls it to make the text.
    static const std::string& Text(const std::string& where) { return where; }
    template <class Where> static std::string Text(const Where& where) { return where(); }

    // The list class object a member names, or nullptr for a null list.
    const ClassObject* ListObject(const Value& v, std::string_view key, const std::string& where) {
        if (v.IsNull()) {
            Warn(where + " is null; it reads as an empty list");
            return nullptr;
        }
        const Object* o = doc_.Deref(v);
        const ClassObject* c = o != nullptr ? o->AsClass() : nullptr;
        // Compared by ClassNameKey rather than by the full stored name, since that is the form the
        // two key constants are in.
        if (c == nullptr || nrbf::ClassNameKey(c->name) != key)
            Throw(where + " holds " + Describe(v) + " where a " + std::string(key) + " belongs");
        return c;
    }

    // The backing array of a list and its count, checked against each other.
    const ArrayObject& Items(const ClassObject& list, const std::string& where, std::int32_t& size,
                             std::int32_t& version) {
        const Member* items = list.Find("_items");
        const Member* sizeMember = list.Find("_size");
        if (items == nullptr || sizeMember == nullptr) Throw(where + " is a list without its _items and _size");
        const Member* versionMember = list.Find("_version");
        // A list without _version is accepted and its change counter reads as 0; _items and _size
        // are required.
        version = versionMember != nullptr ? Int(versionMember->value, where + "._version") : 0;
        size = Int(sizeMember->value, where + "._size");
        const Object* o = doc_.Deref(items->value);
        const ArrayObject* a = o != nullptr ? o->AsArray() : nullptr;
        if (a == nullptr || a->shape != ArrayShape::Single || a->lengths.size() != 1)
            Throw(where + "._items holds " + Describe(items->value) + " where a one-dimensional array belongs");
        // Together with the next check this lets the callers index elements from 0 to size - 1
        // without further tests. A negative length fails here too, as its conversion to size_t
        // gives a huge number.
        if (a->elements.size() != static_cast<std::size_t>(a->lengths[0]))
            Throw(where + "._items does not hold as many elements as its length");
        // In an array of 4, sizes 0 to 4 pass and 5 is refused.
        if (size < 0 || size > a->lengths[0])
            Throw(where + " counts " + std::to_string(size) + " items in an array of " + std::to_string(a->lengths[0]));
        return *a;
    }

    RecordList<std::int32_t> IntList(const Value& v, const std::string& where) {
        const ClassObject* list = ListObject(v, kIntListKey, where);
        if (list == nullptr) return {};
        std::int32_t size = 0, version = 0;
        const ArrayObject& a = Items(*list, where, size, version);
        // Tested once for the whole array; the loop then takes every element as an Int32.
        if (a.elementType.binary != BinaryType::Primitive || a.elementType.primitive != PrimitiveType::Int32)
            Throw(where + "._items is not an array of Int32");
        std::vector<std::int32_t> items;
        items.reserve(static_cast<std::size_t>(size));
        for (std::int32_t i = 0; i < size; ++i)
            items.push_back(a.elements[static_cast<std::size_t>(i)].AsPrimitive().AsInt32());
        // The array's length is the capacity, so writing the list again gives the same spare
        // slots.
        return RecordList<std::int32_t>::Stored(std::move(items), a.lengths[0], version);
    }

    RecordList<BlockData> BlockList(const Value& v, const std::string& where) {
        const ClassObject* list = ListObject(v, kBlockListKey, where);
        if (list == nullptr) return {};
        std::int32_t size = 0, version = 0;
        const ArrayObject& a = Items(*list, where, size, version);
        // Only primitives are ruled out by the array's type; whether an element really is a block
        // is checked one by one below.
        if (a.elementType.binary == BinaryType::Primitive) Throw(where + "._items is an array of primitives");
        std::vector<BlockData> items;
        items.reserve(static_cast<std::size_t>(size));
        for (std::int32_t i = 0; i < size; ++i) {
            const Value& e = a.elements[static_cast<std::size_t>(i)];
            // A callable instead of a string, so the text with the index is built only when a
            // message needs it.
            auto at = [&] { return where + "[" + std::to_string(i) + "]"; };
            if (e.IsNull()) {
                // The later blocks move up: with size 3 and a null at index 1 the list ends up
                // with two blocks, while the capacity and the change counter stay as stored.
                Warn(at() + " is null and is left out");
                continue;
            }
            const Object* o = doc_.Deref(e);
            const ClassObject* c = o != nullptr ? o->AsClass() : nullptr;
            if (c == nullptr || c->name != kBlockDataClass)
                Throw(at() + " holds " + Describe(e) + " where a " + std::string(kBlockDataClass) + " belongs");
            BlockData b;
            for (const Member& m : c->members)
                if (m.name != "posX" && m.name != "posY") Warn(at() + ": the unknown member " + m.name + " is ignored");
            const Member* x = c->Find("posX");
            const Member* y = c->Find("posY");
            if (x == nullptr || y == nullptr) Warn(at() + " lacks a position member; it is taken as 0");
            // Any Int32 is accepted as a position; nothing here compares it with the size of the
            // board.
            if (x != nullptr) b.posX = Int(x->value, [&] { return at() + ".posX"; });
            if (y != nullptr) b.posY = Int(y->value, [&] { return at() + ".posY"; });
            items.push_back(b);
        }
        return RecordList<BlockData>::Stored(std::move(items), a.lengths[0], version);
    }

    const Document& doc_;
    DecodedDataSave out_;
};

// Describes to the reader the four classes a record is made of, with the members and types that
// DocumentBuilder writes. The record's own members come from kFields; those of the block and the
// two lists are spelled out here and have to be changed along with BlockList, IntList and List.
nrbf::ReadOptions MakeReadOptions() {
    nrbf::ReadOptions options;
    nrbf::KnownClass dataSave{std::string(kDataSaveClass), {}};
    for (const FieldInfo& f : kFields) dataSave.members.emplace_back(f.name, TypeOf(f.kind, DataSaveCodec::kLibrary));
    options.knownClasses.push_back(std::move(dataSave));
    options.knownClasses.push_back({std::string(kBlockDataClass),
                                    {{"posX", MemberType::Primitive(PrimitiveType::Int32)},
                                     {"posY", MemberType::Primitive(PrimitiveType::Int32)}}});
    // Registered under the key that ListObject compares with, not under the full class name.
    options.knownClasses.push_back({std::string(kIntListKey),
                                    {{"_items", MemberType::PrimitiveArray(PrimitiveType::Int32)},
                                     {"_size", MemberType::Primitive(PrimitiveType::Int32)},
                                     {"_version", MemberType::Primitive(PrimitiveType::Int32)}}});
    options.knownClasses.push_back(
        {std::string(kBlockListKey),
         {{"_items", MemberType::Class(std::string(kBlockDataClass) + "[]", std::string(DataSaveCodec::kLibrary))},
          {"_size", MemberType::Primitive(PrimitiveType::Int32)},
          {"_version", MemberType::Primitive(PrimitiveType::Int32)}}});
    return options;
}

// Two stages, each with its own way to fail: the bytes may not form a document, or the document
// may not be a progress record. The reason of the failing stage is passed on.
Result<DecodedDataSave> ReadViaDocument(std::span<const std::uint8_t> bytes, const nrbf::ReadOptions& options) {
    auto doc = nrbf::Reader::Read(bytes, options);
    if (!doc) return nrbf::Fail(doc.Reason());
    return DataSaveCodec::FromDocument(doc.Value());
}

}  // namespace

Document DataSaveCodec::ToDocument(const DataSave& record, std::string_view library) {
    return DocumentBuilder(library).Build(record);
}

std::vector<std::uint8_t> DataSaveCodec::ToBytes(const DataSave& record, std::string_view library) {
    // Without a library the classes would be core-library ones: another layout, which only
    // the general writer lays out.
    if (library.empty()) return ToBytesViaDocument(record, library);
    std::vector<std::uint8_t> bytes;
    WriteDirect(record, library, bytes);
    return bytes;
}

std::vector<std::uint8_t> DataSaveCodec::ToBytesViaDocument(const DataSave& record, std::string_view library) {
    auto bytes = nrbf::Writer::Write(ToDocument(record, library));
    assert(bytes.Ok());  // the document is built to fit its own types
    // Where assert is compiled out, a failed write comes back as an empty vector.
    return bytes.Ok() ? std::move(bytes).Value() : std::vector<std::uint8_t>{};
}

std::string DataSaveCodec::ToBase64(const DataSave& record, std::string_view library) {
    return nrbf::Base64::Encode(ToBytes(record, library));
}

// The catch covers MapError alone; any other exception passes through to the caller.
Result<DecodedDataSave> DataSaveCodec::FromDocument(const Document& document) {
    try {
        return Mapper(document).Run();
    } catch (const MapError& e) { return nrbf::Fail(e.reason); }
}

Result<DecodedDataSave> DataSaveCodec::FromBytes(std::span<const std::uint8_t> bytes) {
    // No result here is not yet a failure: the general reader gets the same bytes and limits, and
    // its answer, a record or a reason, is the one returned.
    if (std::optional<DecodedDataSave> direct = ReadDirect(bytes, ReadOptions().limits)) return std::move(*direct);
    return ReadViaDocument(bytes, ReadOptions());
}

Result<DecodedDataSave> DataSaveCodec::FromBytesViaDocument(std::span<const std::uint8_t> bytes,
                                                            const nrbf::ReadLimits& limits) {
    // With the default limits the shared options are used as they are; only other limits cost a
    // copy with its class descriptions.
    if (limits == ReadOptions().limits) return ReadViaDocument(bytes, ReadOptions());
    nrbf::ReadOptions options = ReadOptions();
    options.limits = limits;
    return ReadViaDocument(bytes, options);
}

// Gives the direct route's answer alone, without the fallback of FromBytes, so an empty result
// carries no reason.
std::optional<DecodedDataSave> DataSaveCodec::FromBytesDirect(std::span<const std::uint8_t> bytes,
                                                              const nrbf::ReadLimits& limits) {
    return ReadDirect(bytes, limits);
}

Result<DecodedDataSave> DataSaveCodec::FromBase64(std::string_view text) {
    // The reader refuses streams over its size limit; a text for more than that is refused
    // before it is decoded, so a huge stored text costs neither its bytes nor the time.
    const std::size_t limit = ReadOptions().limits.maxInputBytes;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // Four characters hold three bytes, less one for each '=' at the end: 8 characters ending in
    // "==" give 6 - 2 = 4 bytes. Unpadded text works too, as 6 characters give 3 + 2 * 3 / 4 = 4.
    const std::size_t bytesFor = text.size() / 4 * 3 + (text.size() % 4) * 3 / 4 - padding;
    if (bytesFor > limit) return nrbf::Fail(nrbf::OverSizeLimit(bytesFor, limit));
    auto bytes = nrbf::Base64::Decode(text);
    if (!bytes) return nrbf::Fail(bytes.Reason());
    return FromBytes(bytes.Value());
}

const nrbf::ReadOptions& DataSaveCodec::ReadOptions() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this initialisation happen once even with several threads.
    static const nrbf::ReadOptions options = MakeReadOptions();
    return options;
}
