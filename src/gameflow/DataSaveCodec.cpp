#include "gameflow/DataSaveCodec.h"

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

namespace {

constexpr std::string_view kDataSaveClass = "ProgressManager+DataSave";
constexpr std::string_view kBlockDataClass = "ProgressManager+BlockData";
constexpr std::string_view kIntListClass = "System.Collections.Generic.List`1[[System.Int32, mscorlib, "
                                           "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kIntListKey = "System.Collections.Generic.List`1[[System.Int32]]";
constexpr std::string_view kBlockListKey = "System.Collections.Generic.List`1[[ProgressManager+BlockData]]";

std::string BlockListClass(std::string_view library) {
    return "System.Collections.Generic.List`1[[" + std::string(kBlockDataClass) + ", " + std::string(library) + "]]";
}

// The record's members in their stored order. Lists are SystemClass members: a generic
// list is a core-library class even when its elements are ours.
enum class Field { Int, Bool, Float, IntList, BlockList };
struct FieldInfo {
    const char* name;
    Field kind;
};
constexpr FieldInfo kFields[] = {
    {"version", Field::Int},
    {"countLaunch", Field::Int},
    {"boost1", Field::Int},
    {"boost2", Field::Int},
    {"bestScore", Field::Int},
    {"score", Field::Int},
    {"lastScore", Field::Int},
    {"isContinueGame", Field::Bool},
    {"idFigures", Field::IntList},
    {"lastPastNumFigures", Field::Int},
    {"isBackMoveNow", Field::Bool},
    {"isCanContinueScreen", Field::Bool},
    {"blocksCurrent", Field::BlockList},
    {"blocksPrevious", Field::BlockList},
    {"adsShowK", Field::Float},
};

MemberType TypeOf(Field kind, std::string_view library) {
    switch (kind) {
        case Field::Int: return MemberType::Primitive(PrimitiveType::Int32);
        case Field::Bool: return MemberType::Primitive(PrimitiveType::Boolean);
        case Field::Float: return MemberType::Primitive(PrimitiveType::Single);
        case Field::IntList: return MemberType::SystemClass(std::string(kIntListClass));
        case Field::BlockList: return MemberType::SystemClass(BlockListClass(library));
    }
    return {};
}

// D is DataSave or const DataSave.
template <class D> auto IntField(D& d, std::string_view name) -> decltype(&d.score) {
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

RecordList<BlockData>* BlockField(DataSave& d, std::string_view name) {
    return name == "blocksCurrent" ? &d.blocksCurrent : &d.blocksPrevious;
}

const RecordList<BlockData>& BlockField(const DataSave& d, std::string_view name) {
    return name == "blocksCurrent" ? d.blocksCurrent : d.blocksPrevious;
}

Member Prim(const char* name, Primitive p) { return Member{name, MemberType::Primitive(p.type), Value(std::move(p))}; }

// ---- writing ----

class DocumentBuilder {
public:
    explicit DocumentBuilder(std::string_view library) : library_(library) {}

    Document Build(const DataSave& d) {
        doc_.rootId = Add(ClassObject{});  // filled below, once the lists have ids
        ClassObject root{std::string(kDataSaveClass), library_, {}};
        root.members.reserve(std::size(kFields));
        // Two lists that never held anything share the platform's single empty array of
        // their element type; the second then names the first one's array.
        std::int32_t emptyBlocks = 0;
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
    template <class Body> std::int32_t Add(Body body) {
        std::int32_t id = nextId_++;
        doc_.objects.emplace_hint(doc_.objects.end(), id, Object{id, std::move(body)});  // ids only grow
        return id;
    }

    std::int32_t List(std::string name, MemberType itemsType, std::int32_t items, std::int32_t size,
                      std::int32_t version) {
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
        a.elements.resize(static_cast<std::size_t>(l.Capacity()), Value(Primitive::Int32(0)));
        std::int32_t items = Add(std::move(a));
        return List(std::string(kIntListClass), MemberType::PrimitiveArray(PrimitiveType::Int32), items, l.Count(),
                    l.Version());
    }

    std::int32_t BlockList(const RecordList<BlockData>& l, std::int32_t& emptyArray) {
        std::int32_t items;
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
                a.elements.push_back(Value::Ref(Add(std::move(block))));
            }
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

class Mapper {
public:
    explicit Mapper(const Document& doc) : doc_(doc) {}

    DecodedDataSave Run() {
        const Object* root = doc_.Root();
        const ClassObject* c = root != nullptr ? root->AsClass() : nullptr;
        if (c == nullptr || c->name != kDataSaveClass)
            Throw("the stored root object is " + Describe(root) + ", not a " + std::string(kDataSaveClass));
        out_.library = c->library;
        for (const Member& m : c->members) {
            bool known = false;
            for (const FieldInfo& f : kFields) known = known || m.name == f.name;
            if (!known) Warn("the record's unknown member " + m.name + " is ignored");
        }
        DataSave& d = out_.record;
        for (const FieldInfo& f : kFields) {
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
        if (!v.IsPrimitive() || v.AsPrimitive().type != type)
            Throw(Text(where) + " holds " + Describe(v) + " where a primitive of type " +
                  std::to_string(static_cast<int>(type)) + " belongs");
        return v.AsPrimitive();
    }

    template <class Where> std::int32_t Int(const Value& v, const Where& where) const {
        return Want(v, PrimitiveType::Int32, where).AsInt32();
    }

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
        version = versionMember != nullptr ? Int(versionMember->value, where + "._version") : 0;
        size = Int(sizeMember->value, where + "._size");
        const Object* o = doc_.Deref(items->value);
        const ArrayObject* a = o != nullptr ? o->AsArray() : nullptr;
        if (a == nullptr || a->shape != ArrayShape::Single || a->lengths.size() != 1)
            Throw(where + "._items holds " + Describe(items->value) + " where a one-dimensional array belongs");
        if (a->elements.size() != static_cast<std::size_t>(a->lengths[0]))
            Throw(where + "._items does not hold as many elements as its length");
        if (size < 0 || size > a->lengths[0])
            Throw(where + " counts " + std::to_string(size) + " items in an array of " + std::to_string(a->lengths[0]));
        return *a;
    }

    RecordList<std::int32_t> IntList(const Value& v, const std::string& where) {
        const ClassObject* list = ListObject(v, kIntListKey, where);
        if (list == nullptr) return {};
        std::int32_t size = 0, version = 0;
        const ArrayObject& a = Items(*list, where, size, version);
        if (a.elementType.binary != BinaryType::Primitive || a.elementType.primitive != PrimitiveType::Int32)
            Throw(where + "._items is not an array of Int32");
        std::vector<std::int32_t> items;
        items.reserve(static_cast<std::size_t>(size));
        for (std::int32_t i = 0; i < size; ++i)
            items.push_back(a.elements[static_cast<std::size_t>(i)].AsPrimitive().AsInt32());
        return RecordList<std::int32_t>::Stored(std::move(items), a.lengths[0], version);
    }

    RecordList<BlockData> BlockList(const Value& v, const std::string& where) {
        const ClassObject* list = ListObject(v, kBlockListKey, where);
        if (list == nullptr) return {};
        std::int32_t size = 0, version = 0;
        const ArrayObject& a = Items(*list, where, size, version);
        if (a.elementType.binary == BinaryType::Primitive) Throw(where + "._items is an array of primitives");
        std::vector<BlockData> items;
        items.reserve(static_cast<std::size_t>(size));
        for (std::int32_t i = 0; i < size; ++i) {
            const Value& e = a.elements[static_cast<std::size_t>(i)];
            auto at = [&] { return where + "[" + std::to_string(i) + "]"; };
            if (e.IsNull()) {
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
            if (x != nullptr) b.posX = Int(x->value, [&] { return at() + ".posX"; });
            if (y != nullptr) b.posY = Int(y->value, [&] { return at() + ".posY"; });
            items.push_back(b);
        }
        return RecordList<BlockData>::Stored(std::move(items), a.lengths[0], version);
    }

    const Document& doc_;
    DecodedDataSave out_;
};

// ---- the direct path ----
//
// The layout the general writer gives the graph ToDocument builds, written straight from
// the record and matched straight back into one. Both writers' bytes are the formatter's,
// so the reader's layout is also the one the original game stored. The reader matches the
// layout exactly (the ids, the kinds, the names, the shortest length prefixes) and takes
// nothing else: any other stream, and every damaged one, goes to the general reader, which
// alone says what it holds or what is wrong with it. So what the direct reader accepts,
// the general path reads as the same record with no warnings, and the limits it checks
// are the general reader's, counted as it counts them.

// Object ids of the layout, as the formatter's counter gives them (see Writer.cpp):
// DataSave 1, library 2, the lists 3, 4, 5, the figures array 6, the block arrays 7 and 8,
// the blocks from 9 on. Two block lists of capacity 0 share array 7 and there is no 8.
constexpr std::int32_t kFiguresArrayId = 6;
constexpr std::int32_t kCurrentArrayId = 7;
constexpr std::int32_t kPreviousArrayId = 8;
constexpr std::int32_t kFirstBlockId = 9;

constexpr std::uint8_t kSecondBlockList[] = {0x01, 5, 0, 0, 0, 4, 0, 0, 0, 0x09};  // ClassWithId 5 of 4, _items ->
constexpr std::uint8_t kFiguresArray[] = {0x0f, kFiguresArrayId, 0, 0, 0};         // ArraySinglePrimitive 6
constexpr std::uint8_t kBlockArrayShape[] = {0x00, 1, 0, 0, 0};                    // Single, rank 1

void PutU8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }
void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
void PutString(std::vector<std::uint8_t>& out, std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
        auto b = static_cast<std::uint8_t>(n & 0x7f);
        n >>= 7;
        out.push_back(n != 0 ? (b | 0x80) : b);
    } while (n != 0);
    out.insert(out.end(), s.begin(), s.end());
}

// What of the layout does not depend on the record's values, for one library.
struct Layout {
    std::vector<std::uint8_t> head;       // the header, the library, DataSave's class record up to its values
    std::vector<std::uint8_t> figures;    // the figure list's class record up to its count
    std::vector<std::uint8_t> blockList;  // the first block list's class record up to its count
    std::vector<std::uint8_t> blockType;  // a block array's element type
    std::vector<std::uint8_t> block;      // the first block's class record after its id, up to its values
    // The class and member names the general reader charges to its limit: for the four
    // objects before the blocks (the record and its three lists), and for each block.
    std::uint64_t fixedNameBytes = 0;
    std::uint64_t blockNameBytes = 0;

    explicit Layout(std::string_view library) {
        const std::string blockListClass = BlockListClass(library);
        const std::string blockArrayClass = std::string(kBlockDataClass) + "[]";
        const std::int32_t libraryId = 2;

        PutU8(head, 0x00);  // header: root 1, header id -1, version 1.0
        PutI32(head, 1);
        PutI32(head, -1);
        PutI32(head, 1);
        PutI32(head, 0);
        PutU8(head, 0x0c);
        PutI32(head, libraryId);
        PutString(head, library);
        PutU8(head, 0x05);
        PutI32(head, 1);
        PutString(head, kDataSaveClass);
        PutI32(head, static_cast<std::int32_t>(std::size(kFields)));
        std::uint64_t memberNames = 0;
        for (const FieldInfo& f : kFields) {
            PutString(head, f.name);
            memberNames += std::string_view(f.name).size();
        }
        for (const FieldInfo& f : kFields)
            PutU8(head,
                  static_cast<std::uint8_t>(f.kind == Field::IntList || f.kind == Field::BlockList
                                                ? BinaryType::SystemClass
                                                : BinaryType::Primitive));
        for (const FieldInfo& f : kFields) {
            switch (f.kind) {
                case Field::Int: PutU8(head, static_cast<std::uint8_t>(PrimitiveType::Int32)); break;
                case Field::Bool: PutU8(head, static_cast<std::uint8_t>(PrimitiveType::Boolean)); break;
                case Field::Float: PutU8(head, static_cast<std::uint8_t>(PrimitiveType::Single)); break;
                case Field::IntList: PutString(head, kIntListClass); break;
                case Field::BlockList: PutString(head, blockListClass); break;
            }
        }
        PutI32(head, libraryId);

        const char* listMembers[] = {"_items", "_size", "_version"};
        std::uint64_t listNames = 0;
        PutU8(figures, 0x04);
        PutI32(figures, 3);
        PutString(figures, kIntListClass);
        PutI32(figures, 3);
        for (const char* n : listMembers) {
            PutString(figures, n);
            listNames += std::string_view(n).size();
        }
        for (BinaryType t : {BinaryType::PrimitiveArray, BinaryType::Primitive, BinaryType::Primitive})
            PutU8(figures, static_cast<std::uint8_t>(t));
        for (int i = 0; i < 3; ++i) PutU8(figures, static_cast<std::uint8_t>(PrimitiveType::Int32));
        PutU8(figures, 0x09);
        PutI32(figures, kFiguresArrayId);

        PutU8(blockList, 0x04);
        PutI32(blockList, 4);
        PutString(blockList, blockListClass);
        PutI32(blockList, 3);
        for (const char* n : listMembers) PutString(blockList, n);
        for (BinaryType t : {BinaryType::Class, BinaryType::Primitive, BinaryType::Primitive})
            PutU8(blockList, static_cast<std::uint8_t>(t));
        PutString(blockList, blockArrayClass);
        PutI32(blockList, libraryId);
        for (int i = 0; i < 2; ++i) PutU8(blockList, static_cast<std::uint8_t>(PrimitiveType::Int32));
        PutU8(blockList, 0x09);
        PutI32(blockList, kCurrentArrayId);

        PutU8(blockType, static_cast<std::uint8_t>(BinaryType::Class));
        PutString(blockType, kBlockDataClass);
        PutI32(blockType, libraryId);

        PutString(block, kBlockDataClass);
        PutI32(block, 2);
        PutString(block, "posX");
        PutString(block, "posY");
        PutU8(block, static_cast<std::uint8_t>(BinaryType::Primitive));
        PutU8(block, static_cast<std::uint8_t>(BinaryType::Primitive));
        PutU8(block, static_cast<std::uint8_t>(PrimitiveType::Int32));
        PutU8(block, static_cast<std::uint8_t>(PrimitiveType::Int32));
        PutI32(block, libraryId);

        // As the general reader counts them: a class's own name and library, its member
        // names, and the class names and libraries of its member types.
        const std::uint64_t lib = library.size();
        fixedNameBytes = kDataSaveClass.size() + lib + memberNames + kIntListClass.size() + 2 * blockListClass.size();
        fixedNameBytes += kIntListClass.size() + listNames;
        fixedNameBytes += 2 * (blockListClass.size() + listNames + blockArrayClass.size() + lib);
        blockNameBytes = kBlockDataClass.size() + lib + 8;
    }

    static const Layout& Default() {
        static const Layout layout(DataSaveCodec::kLibrary);
        return layout;
    }
};

// Writes into a buffer sized beforehand for the most the record can take.
class Sink {
public:
    Sink(std::vector<std::uint8_t>& out, std::size_t most) : out_(out) {
        out_.resize(most);
        p_ = out_.data();
        end_ = p_ + most;
    }
    void Bytes(std::span<const std::uint8_t> b) {
        assert(static_cast<std::size_t>(end_ - p_) >= b.size());
        std::memcpy(p_, b.data(), b.size());
        p_ += b.size();
    }
    void U8(std::uint8_t v) {
        assert(p_ < end_);
        *p_++ = v;
    }
    void I32(std::int32_t v) {
        assert(end_ - p_ >= 4);
        auto u = static_cast<std::uint32_t>(v);
        p_[0] = static_cast<std::uint8_t>(u);
        p_[1] = static_cast<std::uint8_t>(u >> 8);
        p_[2] = static_cast<std::uint8_t>(u >> 16);
        p_[3] = static_cast<std::uint8_t>(u >> 24);
        p_ += 4;
    }
    void Ref(std::int32_t id) {
        U8(0x09);
        I32(id);
    }
    void Finish() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }

private:
    std::vector<std::uint8_t>& out_;
    std::uint8_t* p_;
    std::uint8_t* end_;
};

void WriteBlockArray(Sink& s, const Layout& layout, std::int32_t arrayId, const RecordList<BlockData>& list,
                     std::int32_t& nextBlockId) {
    s.U8(0x07);
    s.I32(arrayId);
    s.Bytes(kBlockArrayShape);
    s.I32(list.Capacity());
    s.Bytes(layout.blockType);
    for (std::int32_t i = 0; i < list.Count(); ++i) s.Ref(nextBlockId++);
    std::int32_t spare = list.Capacity() - list.Count();
    if (spare == 1) {
        s.U8(0x0a);
    } else if (spare > 1 && spare < 256) {
        s.U8(0x0d);
        s.U8(static_cast<std::uint8_t>(spare));
    } else if (spare >= 256) {
        s.U8(0x0e);
        s.I32(spare);
    }
}

void WriteDirect(const DataSave& d, const Layout& layout, std::vector<std::uint8_t>& out) {
    const bool sharedEmpty = d.blocksCurrent.Capacity() == 0 && d.blocksPrevious.Capacity() == 0;
    const std::size_t blocks = d.blocksCurrent.Items().size() + d.blocksPrevious.Items().size();
    // Beside the fixed parts: at most 4 bytes a figure slot, a 5-byte reference and a
    // 17-byte record a block, and small records well within 256 bytes.
    const std::size_t most = layout.head.size() + layout.figures.size() + layout.blockList.size() +
        2 * layout.blockType.size() + layout.block.size() + 256 + 4 * static_cast<std::size_t>(d.idFigures.Capacity()) +
        22 * blocks;
    Sink s(out, most);
    s.Bytes(layout.head);
    for (std::int32_t v : {d.version, d.countLaunch, d.boost1, d.boost2, d.bestScore, d.score, d.lastScore}) s.I32(v);
    s.U8(d.isContinueGame ? 1 : 0);
    s.Ref(3);
    s.I32(d.lastPastNumFigures);
    s.U8(d.isBackMoveNow ? 1 : 0);
    s.U8(d.isCanContinueScreen ? 1 : 0);
    s.Ref(4);
    s.Ref(5);
    s.I32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(d.adsShowK)));

    s.Bytes(layout.figures);
    s.I32(d.idFigures.Count());
    s.I32(d.idFigures.Version());
    s.Bytes(layout.blockList);
    s.I32(d.blocksCurrent.Count());
    s.I32(d.blocksCurrent.Version());
    s.Bytes(kSecondBlockList);
    s.I32(sharedEmpty ? kCurrentArrayId : kPreviousArrayId);
    s.I32(d.blocksPrevious.Count());
    s.I32(d.blocksPrevious.Version());

    s.Bytes(kFiguresArray);
    s.I32(d.idFigures.Capacity());
    s.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    for (std::int32_t v : d.idFigures) s.I32(v);
    for (std::int32_t i = d.idFigures.Count(); i < d.idFigures.Capacity(); ++i) s.I32(0);

    std::int32_t nextBlockId = kFirstBlockId;
    WriteBlockArray(s, layout, kCurrentArrayId, d.blocksCurrent, nextBlockId);
    if (!sharedEmpty) WriteBlockArray(s, layout, kPreviousArrayId, d.blocksPrevious, nextBlockId);

    std::int32_t id = kFirstBlockId;
    for (const RecordList<BlockData>* list : {&d.blocksCurrent, &d.blocksPrevious}) {
        for (const BlockData& b : *list) {
            if (id == kFirstBlockId) {
                s.U8(0x05);
                s.I32(id);
                s.Bytes(layout.block);
            } else {
                s.U8(0x01);
                s.I32(id);
                s.I32(kFirstBlockId);
            }
            s.I32(b.posX);
            s.I32(b.posY);
            ++id;
        }
    }
    s.U8(0x0b);
    s.Finish();
}

// Matches the layout; any difference, or the end of the input, clears ok_ and every read
// after that gives zeros, so a caller checks ok_ before it sizes or loops on what it read.
class DirectReader {
public:
    DirectReader(std::span<const std::uint8_t> in, const nrbf::ReadLimits& limits) : in_(in), limits_(limits) {}

    std::optional<DecodedDataSave> Run() {
        if (in_.size() > limits_.maxInputBytes) return std::nullopt;
        std::string_view library = LibraryName();
        if (!ok_ || library.empty() || library.find_first_of("[]") != std::string_view::npos) return std::nullopt;
        // The name also stands inside the block list's class name, where brackets would
        // end the generic argument early and another name would be compared.
        std::optional<Layout> other;
        const Layout& layout = library == DataSaveCodec::kLibrary ? Layout::Default() : other.emplace(library);

        DecodedDataSave out;
        DataSave& d = out.record;
        pos_ = 0;
        Take(layout.head);
        for (std::int32_t* f : {&d.version, &d.countLaunch, &d.boost1, &d.boost2, &d.bestScore, &d.score, &d.lastScore})
            *f = I32();
        d.isContinueGame = U8() != 0;  // any non-zero byte is true, as the general reader takes it
        WantRecord(0x09, 3);
        d.lastPastNumFigures = I32();
        d.isBackMoveNow = U8() != 0;
        d.isCanContinueScreen = U8() != 0;
        WantRecord(0x09, 4);
        WantRecord(0x09, 5);
        d.adsShowK = std::bit_cast<float>(static_cast<std::uint32_t>(I32()));

        Take(layout.figures);
        const std::int32_t figureCount = I32(), figureVersion = I32();
        Take(layout.blockList);
        const std::int32_t currentCount = I32(), currentVersion = I32();
        Take(kSecondBlockList);
        const std::int32_t previousItems = I32();
        const std::int32_t previousCount = I32(), previousVersion = I32();
        const bool sharedEmpty = previousItems == kCurrentArrayId;
        if (!ok_ || (!sharedEmpty && previousItems != kPreviousArrayId)) return std::nullopt;

        Take(kFiguresArray);
        const std::int32_t figureCapacity = I32();
        WantByte(static_cast<std::uint8_t>(PrimitiveType::Int32));
        if (!ok_ || !Fits(figureCount, figureCapacity) || Remaining() / 4 < static_cast<std::size_t>(figureCapacity) ||
            !Charge(figureCapacity))
            return std::nullopt;
        std::vector<std::int32_t> figures(static_cast<std::size_t>(figureCount));
        for (std::int32_t& v : figures) v = I32();
        pos_ += 4 * static_cast<std::size_t>(figureCapacity - figureCount);  // spare slots, stale or not: never kept

        std::int32_t nextBlockId = kFirstBlockId;
        const std::int32_t currentCapacity = BlockArray(layout, kCurrentArrayId, currentCount, nextBlockId);
        std::int32_t previousCapacity = 0;
        if (sharedEmpty) {
            // The array both lists name is then the empty one.
            if (currentCapacity != 0 || previousCount != 0) return std::nullopt;
        } else {
            previousCapacity = BlockArray(layout, kPreviousArrayId, previousCount, nextBlockId);
        }
        if (!ok_) return std::nullopt;

        const std::size_t blocks = static_cast<std::size_t>(currentCount) + static_cast<std::size_t>(previousCount);
        if (layout.fixedNameBytes + blocks * layout.blockNameBytes > limits_.maxNameBytes) return std::nullopt;
        std::vector<BlockData> current(static_cast<std::size_t>(currentCount));
        std::vector<BlockData> previous(static_cast<std::size_t>(previousCount));
        std::int32_t id = kFirstBlockId;
        for (std::vector<BlockData>* list : {&current, &previous}) {
            for (BlockData& b : *list) {
                if (id == kFirstBlockId) {
                    WantRecord(0x05, id);
                    Take(layout.block);
                } else {
                    WantRecord(0x01, id);
                    WantI32(kFirstBlockId);
                }
                b.posX = I32();
                b.posY = I32();
                if (!ok_) return std::nullopt;
                ++id;
            }
        }
        WantByte(0x0b);  // MessageEnd; bytes after it are ignored, as the general reader does
        if (!ok_) return std::nullopt;

        d.idFigures = RecordList<std::int32_t>::Stored(std::move(figures), figureCapacity, figureVersion);
        d.blocksCurrent = RecordList<BlockData>::Stored(std::move(current), currentCapacity, currentVersion);
        d.blocksPrevious = RecordList<BlockData>::Stored(std::move(previous), previousCapacity, previousVersion);
        out.library = std::string(library);
        return out;
    }

private:
    std::size_t Remaining() const { return in_.size() - pos_; }

    void Take(std::span<const std::uint8_t> bytes) {
        if (!ok_ || Remaining() < bytes.size() || std::memcmp(in_.data() + pos_, bytes.data(), bytes.size()) != 0) {
            ok_ = false;
            return;
        }
        pos_ += bytes.size();
    }
    std::uint8_t U8() {
        if (!ok_ || Remaining() < 1) {
            ok_ = false;
            return 0;
        }
        return in_[pos_++];
    }
    std::int32_t I32() {
        if (!ok_ || Remaining() < 4) {
            ok_ = false;
            return 0;
        }
        const std::uint8_t* p = in_.data() + pos_;
        pos_ += 4;
        return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                         std::uint32_t{p[3]} << 24);
    }
    void WantByte(std::uint8_t v) {
        if (U8() != v) ok_ = false;
    }
    void WantI32(std::int32_t v) {
        if (I32() != v) ok_ = false;
    }
    // A record of a kind byte and an id.
    void WantRecord(std::uint8_t kind, std::int32_t id) {
        WantByte(kind);
        WantI32(id);
    }

    static bool Fits(std::int32_t count, std::int32_t capacity) {
        return capacity >= 0 && count >= 0 && count <= capacity;
    }

    // Array elements against the general reader's budget for the whole stream.
    bool Charge(std::int32_t elements) {
        elements_ += static_cast<std::uint64_t>(elements);
        return elements_ <= limits_.maxElements;
    }

    // The name in the library record that follows the header, or ok_ cleared.
    std::string_view LibraryName() {
        constexpr std::size_t kAt = 17;  // after the header, matched with the rest later
        if (in_.size() < kAt) {
            ok_ = false;
            return {};
        }
        pos_ = kAt;
        WantRecord(0x0c, 2);
        std::uint32_t length = 0;
        for (int i = 0; ok_; ++i) {
            std::uint8_t b = U8();
            length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
            if ((b & 0x80) == 0) break;
            if (i == 3) ok_ = false;  // longer prefixes are never the shortest for a name this stream could hold
        }
        if (!ok_ || length > Remaining()) {
            ok_ = false;
            return {};
        }
        return std::string_view(reinterpret_cast<const char*>(in_.data() + pos_), length);
    }

    // A block array: `count` references to the next block ids, then null records for the
    // spare slots. Gives its capacity.
    std::int32_t BlockArray(const Layout& layout, std::int32_t arrayId, std::int32_t count, std::int32_t& nextBlockId) {
        WantRecord(0x07, arrayId);
        Take(kBlockArrayShape);
        const std::int32_t capacity = I32();
        Take(layout.blockType);
        if (!ok_ || !Fits(count, capacity) || Remaining() / 5 < static_cast<std::size_t>(count) || !Charge(capacity)) {
            ok_ = false;
            return 0;
        }
        for (std::int32_t i = 0; i < count && ok_; ++i) WantRecord(0x09, nextBlockId++);
        std::int64_t spare = capacity - count;
        while (spare > 0 && ok_) {
            std::int64_t run = 0;
            switch (U8()) {
                case 0x0a: run = 1; break;
                case 0x0d: run = U8(); break;
                case 0x0e: run = I32(); break;
                default: ok_ = false; break;
            }
            if (run < 0 || run > spare) ok_ = false;
            spare -= run;
        }
        return capacity;
    }

    std::span<const std::uint8_t> in_;
    const nrbf::ReadLimits& limits_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    std::uint64_t elements_ = 0;
};

nrbf::ReadOptions MakeReadOptions() {
    nrbf::ReadOptions options;
    nrbf::KnownClass dataSave{std::string(kDataSaveClass), {}};
    for (const FieldInfo& f : kFields) dataSave.members.emplace_back(f.name, TypeOf(f.kind, DataSaveCodec::kLibrary));
    options.knownClasses.push_back(std::move(dataSave));
    options.knownClasses.push_back({std::string(kBlockDataClass),
                                    {{"posX", MemberType::Primitive(PrimitiveType::Int32)},
                                     {"posY", MemberType::Primitive(PrimitiveType::Int32)}}});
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
    if (library == kLibrary)
        WriteDirect(record, Layout::Default(), bytes);
    else
        WriteDirect(record, Layout(library), bytes);
    return bytes;
}

std::vector<std::uint8_t> DataSaveCodec::ToBytesViaDocument(const DataSave& record, std::string_view library) {
    auto bytes = nrbf::Writer::Write(ToDocument(record, library));
    assert(bytes.Ok());  // the document is built to fit its own types
    return bytes.Ok() ? std::move(bytes).Value() : std::vector<std::uint8_t>{};
}

std::string DataSaveCodec::ToBase64(const DataSave& record, std::string_view library) {
    return nrbf::Base64::Encode(ToBytes(record, library));
}

Result<DecodedDataSave> DataSaveCodec::FromDocument(const Document& document) {
    try {
        return Mapper(document).Run();
    } catch (const MapError& e) { return nrbf::Fail(e.reason); }
}

Result<DecodedDataSave> DataSaveCodec::FromBytes(std::span<const std::uint8_t> bytes) {
    if (std::optional<DecodedDataSave> direct = DirectReader(bytes, ReadOptions().limits).Run())
        return std::move(*direct);
    return ReadViaDocument(bytes, ReadOptions());
}

Result<DecodedDataSave> DataSaveCodec::FromBytesViaDocument(std::span<const std::uint8_t> bytes,
                                                            const nrbf::ReadLimits& limits) {
    if (limits == ReadOptions().limits) return ReadViaDocument(bytes, ReadOptions());
    nrbf::ReadOptions options = ReadOptions();
    options.limits = limits;
    return ReadViaDocument(bytes, options);
}

std::optional<DecodedDataSave> DataSaveCodec::FromBytesDirect(std::span<const std::uint8_t> bytes,
                                                              const nrbf::ReadLimits& limits) {
    return DirectReader(bytes, limits).Run();
}

Result<DecodedDataSave> DataSaveCodec::FromBase64(std::string_view text) {
    // The reader refuses streams over its size limit; a text for more than that is refused
    // before it is decoded, so a huge stored text costs neither its bytes nor the time.
    const std::size_t limit = ReadOptions().limits.maxInputBytes;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    const std::size_t bytesFor = text.size() / 4 * 3 + (text.size() % 4) * 3 / 4 - padding;
    if (bytesFor > limit) return nrbf::Fail(nrbf::OverSizeLimit(bytesFor, limit));
    auto bytes = nrbf::Base64::Decode(text);
    if (!bytes) return nrbf::Fail(bytes.Reason());
    return FromBytes(bytes.Value());
}

const nrbf::ReadOptions& DataSaveCodec::ReadOptions() {
    static const nrbf::ReadOptions options = MakeReadOptions();
    return options;
}
