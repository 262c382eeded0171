#include "gameflow/DataSaveForm.h"
#include "platform/nrbf/Wire.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <iterator>
#include <optional>

using nrbf::BinaryType;
using nrbf::KindByte;
using nrbf::PrimitiveType;
using namespace datasave;
using enum nrbf::RecordKind;

namespace {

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

// ClassWithId 5 of 4, then its _items as a reference
constexpr std::uint8_t kSecondBlockList[] = {KindByte(ClassWithId), 5, 0, 0, 0, 4, 0, 0, 0, KindByte(MemberReference)};
constexpr std::uint8_t kFiguresArray[] = {KindByte(ArraySinglePrimitive), kFiguresArrayId, 0, 0, 0};
constexpr std::uint8_t kBlockArrayShape[] = {static_cast<std::uint8_t>(nrbf::ArrayShape::Single), 1, 0, 0,
                                             0};  // rank 1

void PutU8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }
void PutKind(std::vector<std::uint8_t>& out, nrbf::RecordKind k) { out.push_back(KindByte(k)); }
void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) { nrbf::AppendI32(out, v); }
void PutString(std::vector<std::uint8_t>& out, std::string_view s) {
    nrbf::AppendLengthPrefix(out, static_cast<std::uint32_t>(s.size()));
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

        PutKind(head, Header);  // header: root 1, header id -1, version 1.0
        PutI32(head, 1);
        PutI32(head, -1);
        PutI32(head, 1);
        PutI32(head, 0);
        PutKind(head, BinaryLibrary);
        PutI32(head, libraryId);
        PutString(head, library);
        PutKind(head, ClassWithMembersAndTypes);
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
        PutKind(figures, SystemClassWithMembersAndTypes);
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
        PutKind(figures, MemberReference);
        PutI32(figures, kFiguresArrayId);

        PutKind(blockList, SystemClassWithMembersAndTypes);
        PutI32(blockList, 4);
        PutString(blockList, blockListClass);
        PutI32(blockList, 3);
        for (const char* n : listMembers) PutString(blockList, n);
        for (BinaryType t : {BinaryType::Class, BinaryType::Primitive, BinaryType::Primitive})
            PutU8(blockList, static_cast<std::uint8_t>(t));
        PutString(blockList, blockArrayClass);
        PutI32(blockList, libraryId);
        for (int i = 0; i < 2; ++i) PutU8(blockList, static_cast<std::uint8_t>(PrimitiveType::Int32));
        PutKind(blockList, MemberReference);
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
    void Kind(nrbf::RecordKind k) { U8(KindByte(k)); }
    void I32(std::int32_t v) {
        assert(end_ - p_ >= 4);
        nrbf::StoreI32(p_, v);
        p_ += 4;
    }
    void Ref(std::int32_t id) {
        U8(KindByte(MemberReference));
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
    s.Kind(BinaryArray);
    s.I32(arrayId);
    s.Bytes(kBlockArrayShape);
    s.I32(list.Capacity());
    s.Bytes(layout.blockType);
    for (std::int32_t i = 0; i < list.Count(); ++i) s.Ref(nextBlockId++);
    std::int32_t spare = list.Capacity() - list.Count();
    if (spare == 1) {
        s.Kind(ObjectNull);
    } else if (spare > 1 && spare < 256) {
        s.Kind(ObjectNullMultiple256);
        s.U8(static_cast<std::uint8_t>(spare));
    } else if (spare >= 256) {
        s.Kind(ObjectNullMultiple);
        s.I32(spare);
    }
}

void WriteWith(const DataSave& d, const Layout& layout, std::vector<std::uint8_t>& out) {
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
                s.Kind(ClassWithMembersAndTypes);
                s.I32(id);
                s.Bytes(layout.block);
            } else {
                s.Kind(ClassWithId);
                s.I32(id);
                s.I32(kFirstBlockId);
            }
            s.I32(b.posX);
            s.I32(b.posY);
            ++id;
        }
    }
    s.Kind(MessageEnd);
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
        WantRecord(MemberReference, 3);
        d.lastPastNumFigures = I32();
        d.isBackMoveNow = U8() != 0;
        d.isCanContinueScreen = U8() != 0;
        WantRecord(MemberReference, 4);
        WantRecord(MemberReference, 5);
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
                    WantRecord(ClassWithMembersAndTypes, id);
                    Take(layout.block);
                } else {
                    WantRecord(ClassWithId, id);
                    WantI32(kFirstBlockId);
                }
                b.posX = I32();
                b.posY = I32();
                if (!ok_) return std::nullopt;
                ++id;
            }
        }
        WantByte(KindByte(MessageEnd));  // MessageEnd; bytes after it are ignored, as the general reader does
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
        return nrbf::LoadI32(p);
    }
    void WantByte(std::uint8_t v) {
        if (U8() != v) ok_ = false;
    }
    void WantI32(std::int32_t v) {
        if (I32() != v) ok_ = false;
    }
    // A record of a kind byte and an id.
    void WantRecord(nrbf::RecordKind kind, std::int32_t id) {
        WantByte(KindByte(kind));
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
        constexpr std::size_t kAt = nrbf::kHeaderBytes;  // the header is matched with the rest later
        if (in_.size() < kAt) {
            ok_ = false;
            return {};
        }
        pos_ = kAt;
        WantRecord(BinaryLibrary, 2);
        if (!ok_) return {};
        // Longer prefixes than 4 bytes are never the shortest for a name this stream could hold.
        const nrbf::LengthPrefix prefix = nrbf::ReadLengthPrefix(in_.subspan(pos_), 4);
        pos_ += prefix.bytes;
        const std::uint32_t length = prefix.length;
        if (prefix.fault != nrbf::LengthPrefix::Fault::None || length > Remaining()) {
            ok_ = false;
            return {};
        }
        return std::string_view(reinterpret_cast<const char*>(in_.data() + pos_), length);
    }

    // A block array: `count` references to the next block ids, then null records for the
    // spare slots. Gives its capacity.
    std::int32_t BlockArray(const Layout& layout, std::int32_t arrayId, std::int32_t count, std::int32_t& nextBlockId) {
        WantRecord(BinaryArray, arrayId);
        Take(kBlockArrayShape);
        const std::int32_t capacity = I32();
        Take(layout.blockType);
        if (!ok_ || !Fits(count, capacity) || Remaining() / 5 < static_cast<std::size_t>(count) || !Charge(capacity)) {
            ok_ = false;
            return 0;
        }
        for (std::int32_t i = 0; i < count && ok_; ++i) WantRecord(MemberReference, nextBlockId++);
        std::int64_t spare = capacity - count;
        while (spare > 0 && ok_) {
            std::int64_t run = 0;
            switch (U8()) {
                case KindByte(ObjectNull): run = 1; break;
                case KindByte(ObjectNullMultiple256): run = U8(); break;
                case KindByte(ObjectNullMultiple): run = I32(); break;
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

}  // namespace

namespace datasave {

void WriteDirect(const DataSave& record, std::string_view library, std::vector<std::uint8_t>& out) {
    if (library == DataSaveCodec::kLibrary)
        WriteWith(record, Layout::Default(), out);
    else
        WriteWith(record, Layout(library), out);
}

std::optional<DecodedDataSave> ReadDirect(std::span<const std::uint8_t> bytes, const nrbf::ReadLimits& limits) {
    return DirectReader(bytes, limits).Run();
}

}  // namespace datasave
