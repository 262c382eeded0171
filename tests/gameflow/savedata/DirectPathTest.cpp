// The direct writer and reader of the stored record against the document model they stand
// in for: the same bytes, the same record, warnings and library, the same errors.
#include "RecordGraph.h"
#include "RecordSamples.h"
#include "SaveDataFiles.h"

#include "gameflow/DataSaveCodec.h"
#include "platform/nrbf/Base64.h"
#include "platform/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace nrbf;

namespace {

constexpr std::string_view kOtherLibrary = "Mirabloc.Game, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";

std::vector<std::uint8_t> BytesOf(const std::string& b64File) { return Base64::Decode(ReadFile(b64File)).Value(); }

std::string Describe(const Result<DecodedDataSave>& r) {
    if (!r.Ok()) return "error: " + r.Reason();
    std::string s = "library " + r->library + ", warnings:";
    for (const std::string& w : r->warnings) s += " [" + w + "]";
    return s;
}

// "" when both give the same record, library and warnings, or fail with the same reason.
std::string Disagreement(const Result<DecodedDataSave>& a, const Result<DecodedDataSave>& b) {
    if (Describe(a) != Describe(b)) return Describe(a) + "\n  vs\n" + Describe(b);
    return a.Ok() ? RecordDifference(a->record, b->record) : "";
}

// Whatever the direct reader takes, the document model reads alike, and FromBytes gives
// that; what it does not take, FromBytes leaves to the document model (which the fuzzer
// holds it to for every input; here that would only read each input twice).
std::string ReadersDisagree(std::span<const std::uint8_t> bytes) {
    Result<DecodedDataSave> general = DataSaveCodec::FromBytesViaDocument(bytes);
    std::optional<DecodedDataSave> direct = DataSaveCodec::FromBytesDirect(bytes);
    if (!direct) return "";
    if (!general.Ok()) return "the direct reader takes what the document model refuses: " + general.Reason();
    std::string d = Disagreement(*direct, general);
    return d.empty() ? Disagreement(DataSaveCodec::FromBytes(bytes), general) : d;
}

RecordList<BlockData> Blocks(int count, std::int32_t capacity) {
    std::vector<BlockData> items;
    for (int i = 0; i < count; ++i) items.emplace_back(i % 10, i / 10);
    return RecordList<BlockData>::Stored(std::move(items), capacity, count + 3);
}

DataSave WithBlocks(RecordList<BlockData> current, RecordList<BlockData> previous) {
    DataSave d;
    d.blocksCurrent = std::move(current);
    d.blocksPrevious = std::move(previous);
    return d;
}

// Records whose layout has a corner: the shared empty array, one empty list beside a full
// one, every null-run form, lists that are full, no figures at all, a NaN.
std::vector<DataSave> CornerRecords() {
    std::vector<DataSave> records = {
        DataSave(),
        WithBlocks(Blocks(0, 0), Blocks(3, 5)),
        WithBlocks(Blocks(3, 4), Blocks(0, 0)),
        WithBlocks(Blocks(0, 1), Blocks(0, 0)),
        WithBlocks(Blocks(2, 3), Blocks(2, 4)),
        WithBlocks(Blocks(1, 256), Blocks(1, 257)),
        WithBlocks(Blocks(100, 128), Blocks(96, 96)),
        WithBlocks(Blocks(0, 600), Blocks(0, 0)),
    };
    DataSave noFigures;
    noFigures.idFigures = RecordList<std::int32_t>();
    noFigures.adsShowK = std::bit_cast<float>(0x7fc00001u);
    noFigures.isBackMoveNow = true;
    records.push_back(noFigures);
    DataSave spareFigures;
    spareFigures.idFigures = RecordList<std::int32_t>::Stored({7}, 9, -5);
    records.push_back(spareFigures);
    return records;
}

// Every record a fixture holds, with its library.
std::vector<std::pair<DataSave, std::string>> FixtureRecords() {
    std::vector<std::pair<DataSave, std::string>> records;
    for (const std::string& dir : {FixtureDir(), ExtraRecordDir()})
        for (const std::string& name : RecordNames(dir)) {
            JsonRecord r = RecordFromJson(ReadJson(dir + name + ".json"));
            records.emplace_back(r.record, r.library);
        }
    return records;
}

TEST(DataSaveDirectPath, WritesTheDocumentModelsBytes) {
    auto records = FixtureRecords();
    for (const DataSave& d : CornerRecords())
        for (std::string_view library : {DataSaveCodec::kLibrary, kOtherLibrary, std::string_view("L")})
            records.emplace_back(d, std::string(library));
    std::mt19937 rng(7341);
    for (int i = 0; i < 500; ++i) records.emplace_back(RandomRecord(rng), std::string(DataSaveCodec::kLibrary));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& [d, library] = records[i];
        std::vector<std::uint8_t> general = DataSaveCodec::ToBytesViaDocument(d, library);
        ASSERT_EQ(DataSaveCodec::ToBytes(d, library), general)
            << "record " << i << ": " << RecordToJson(d, library).dump();
        ASSERT_EQ(DataSaveCodec::ToBase64(d, library), Base64::Encode(general)) << "record " << i;
    }
}

TEST(DataSaveDirectPath, ReadsTheFormattersLayoutAndLeavesTheRestToTheDocumentModel) {
    // Everything the formatter writes for a plain record is read directly; shared objects,
    // null lists and blocks, stale blocks and records without member types are not.
    const std::vector<std::string> notDirect = {"untyped", "shared", "shared-block", "stale", "null-lists"};
    int direct = 0;
    for (const std::string& dir : {FixtureDir(), ExtraRecordDir()}) {
        for (const std::string& name : RecordNames(dir)) {
            std::vector<std::uint8_t> bytes = BytesOf(dir + name + ".b64");
            EXPECT_EQ(ReadersDisagree(bytes), "") << name;
            bool expected = std::find(notDirect.begin(), notDirect.end(), name) == notDirect.end();
            EXPECT_EQ(DataSaveCodec::FromBytesDirect(bytes).has_value(), expected) << name;
            direct += expected;
        }
    }
    EXPECT_GE(direct, 8);

    std::mt19937 rng(991);
    std::vector<DataSave> records = CornerRecords();
    for (int i = 0; i < 300; ++i) records.push_back(RandomRecord(rng));
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::vector<std::uint8_t> bytes = DataSaveCodec::ToBytes(records[i]);
        std::optional<DecodedDataSave> got = DataSaveCodec::FromBytesDirect(bytes);
        ASSERT_TRUE(got.has_value()) << "record " << i;
        ASSERT_EQ(RecordDifference(got->record, records[i]), "") << "record " << i;
        ASSERT_EQ(ReadersDisagree(bytes), "") << "record " << i;
    }
    // Other libraries: another version is read directly; in a name with brackets the block
    // list's class name no longer compares equal, which the document model reports.
    for (std::string_view library :
         {kOtherLibrary, std::string_view("L"), std::string_view("Lib]x"), std::string_view("Lib[x")}) {
        std::vector<std::uint8_t> bytes = DataSaveCodec::ToBytes(records[4], library);
        EXPECT_EQ(ReadersDisagree(bytes), "") << library;
        EXPECT_EQ(DataSaveCodec::FromBytesDirect(bytes).has_value(),
                  library.find_first_of("[]") == std::string_view::npos)
            << library;
    }
    EXPECT_FALSE(DataSaveCodec::FromBytes(DataSaveCodec::ToBytes(records[4], "Lib]x")).Ok());
}

TEST(DataSaveDirectPath, DamagedRecordsGiveTheDocumentModelsErrors) {
    std::vector<std::vector<std::uint8_t>> originals;
    for (const char* name : {"midgame", "fresh", "spare-capacity"})
        originals.push_back(BytesOf(FixtureDir() + name + ".b64"));
    originals.push_back(BytesOf(ExtraRecordDir() + "other-version.b64"));

    for (const auto& original : originals) {
        for (std::size_t n = 0; n < original.size(); ++n)
            ASSERT_EQ(ReadersDisagree(std::span(original.data(), n)), "") << "cut at " << n;
        // Every byte changed: ids, kinds, counts, names, length prefixes, values.
        for (std::size_t at = 0; at < original.size(); ++at) {
            for (std::uint8_t flip : {0x01, 0xff}) {
                std::vector<std::uint8_t> bytes = original;
                bytes[at] ^= flip;
                ASSERT_EQ(ReadersDisagree(bytes), "") << "byte " << at << " ^ " << int(flip);
            }
        }
    }

    // Several changes at once, bytes put in and taken out, on random records.
    std::mt19937 rng(5120);
    for (int i = 0; i < 400; ++i) {
        std::vector<std::uint8_t> bytes = DataSaveCodec::ToBytes(RandomRecord(rng));
        for (unsigned k = 0, edits = 1 + rng() % 4; k < edits; ++k) {
            std::size_t at = rng() % bytes.size();
            switch (rng() % 4) {
                case 0:
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng()));
                    break;
                case 1: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
                case 2: bytes[at] = static_cast<std::uint8_t>(rng() % 16); break;
                default: bytes[at] = static_cast<std::uint8_t>(rng()); break;
            }
        }
        ASSERT_EQ(ReadersDisagree(bytes), "") << "record " << i;
    }
}

TEST(DataSaveDirectPath, GraphsEditedNearTheLayoutGiveTheDocumentModelsResult) {
    // Laid out by the general writer, these keep the formatter's layout where they can, so
    // they probe what the direct reader must notice: counts, shared and stale objects,
    // nulls, names, member order.
    struct Case {
        const char* name;
        DataSave record;
        std::function<void(Document&)> edit;
    };
    const DataSave fresh;
    const DataSave boards = WithBlocks(Blocks(3, 4), Blocks(2, 8));
    auto setSize = [](const char* list, std::int32_t n) {
        return [=](Document& d) { MemberIn(ListOf(d, list), "_size")->value = Primitive::Int32(n); };
    };
    const Case cases[] = {
        {"previous count in the shared empty array", fresh, setSize("blocksPrevious", 1)},
        {"current count in the shared empty array", fresh, setSize("blocksCurrent", 1)},
        {"figure count beyond its array", fresh, setSize("idFigures", 5)},
        {"negative figure count", fresh, setSize("idFigures", -1)},
        {"current count beyond its array", boards, setSize("blocksCurrent", 5)},
        {"previous count beyond its array", boards, setSize("blocksPrevious", 9)},
        {"negative block count", boards, setSize("blocksPrevious", -2)},
        {"a count below the blocks", boards, setSize("blocksCurrent", 2)},
        {"stale figures", fresh, [](Document& d) { ItemsOf(d, "idFigures").elements[3] = Primitive::Int32(77); }},
        {"a null block inside the count", boards,
         [](Document& d) { ItemsOf(d, "blocksCurrent").elements[1] = Value(); }},
        {"a block in both lists", boards,
         [](Document& d) { ItemsOf(d, "blocksPrevious").elements[1] = ItemsOf(d, "blocksCurrent").elements[0]; }},
        {"one block twice in a list", boards,
         [](Document& d) { ItemsOf(d, "blocksCurrent").elements[2] = ItemsOf(d, "blocksCurrent").elements[0]; }},
        {"both lists one object", boards,
         [](Document& d) {
             MemberIn(ClassIn(d, d.rootId), "blocksPrevious")->value =
                 MemberIn(ClassIn(d, d.rootId), "blocksCurrent")->value;
         }},
        {"both lists one array", boards,
         [](Document& d) {
             MemberIn(ListOf(d, "blocksPrevious"), "_items")->value =
                 MemberIn(ListOf(d, "blocksCurrent"), "_items")->value;
         }},
        {"the figures as the block list", boards,
         [](Document& d) {
             MemberIn(ClassIn(d, d.rootId), "idFigures")->value =
                 MemberIn(ClassIn(d, d.rootId), "blocksCurrent")->value;
         }},
        {"a block position renamed", boards,
         [](Document& d) {
             MemberIn(ClassIn(d, ItemsOf(d, "blocksCurrent").elements[0].RefId()), "posY")->name = "posZ";
         }},
        {"a later block renamed", boards,
         [](Document& d) {
             MemberIn(ClassIn(d, ItemsOf(d, "blocksPrevious").elements[1].RefId()), "posX")->name = "posZ";
         }},
        {"a block of another class", boards,
         [](Document& d) {
             ClassIn(d, ItemsOf(d, "blocksCurrent").elements[1].RefId()).name = "ProgressManager+Other";
         }},
        {"block positions swapped", boards,
         [](Document& d) {
             auto& m = ClassIn(d, ItemsOf(d, "blocksCurrent").elements[0].RefId()).members;
             std::swap(m[0], m[1]);
         }},
        {"record members swapped", boards,
         [](Document& d) {
             auto& m = ClassIn(d, d.rootId).members;
             std::swap(m[1], m[2]);
         }},
        {"a member missing", boards, [](Document& d) { Erase(ClassIn(d, d.rootId), "boost2"); }},
        {"a list version missing", boards, [](Document& d) { Erase(ListOf(d, "blocksCurrent"), "_version"); }},
        {"the list class renamed", boards, [](Document& d) { ListOf(d, "idFigures").name += "x"; }},
        {"a block list in another library", boards,
         [](Document& d) {
             ListOf(d, "blocksCurrent").name =
                 "System.Collections.Generic.List`1[[ProgressManager+BlockData, Other, Version=1.0.0.0]]";
         }},
        {"the root under another library", fresh, [](Document& d) { ClassIn(d, d.rootId).library = "Other"; }},
    };
    for (const Case& c : cases) {
        Document d = DataSaveCodec::ToDocument(c.record);
        c.edit(d);
        auto bytes = Writer::Write(d);
        ASSERT_TRUE(bytes.Ok()) << c.name << ": " << bytes.Reason();
        EXPECT_EQ(ReadersDisagree(*bytes), "") << c.name;
    }

    // No writer puts a block after the shared empty array, but a stream can: counted by
    // the list that names that array, the block is beyond it.
    auto find = [](const std::vector<std::uint8_t>& in, std::vector<std::uint8_t> what) {
        auto it = std::search(in.begin(), in.end(), what.begin(), what.end());
        EXPECT_NE(it, in.end());
        return static_cast<std::size_t>(it - in.begin()) + what.size();
    };
    std::vector<std::uint8_t> bytes = DataSaveCodec::ToBytes(fresh);
    bytes[find(bytes, {0x01, 5, 0, 0, 0, 4, 0, 0, 0, 0x09, 7, 0, 0, 0})] = 1;  // blocksPrevious._size
    std::vector<std::uint8_t> one = DataSaveCodec::ToBytes(WithBlocks(Blocks(1, 1), Blocks(0, 0)));
    std::size_t block = find(one, {0x05, 9, 0, 0, 0}) - 5;
    bytes.insert(bytes.end() - 1, one.begin() + static_cast<std::ptrdiff_t>(block), one.end() - 1);
    EXPECT_EQ(ReadersDisagree(bytes), "");
    EXPECT_FALSE(DataSaveCodec::FromBytes(bytes).Ok());

    // An empty previous list naming the current list's array, which is not empty: the
    // list then has that array's capacity.
    bytes = DataSaveCodec::ToBytes(WithBlocks(Blocks(3, 4), Blocks(0, 0)));
    bytes[find(bytes, {0x01, 5, 0, 0, 0, 4, 0, 0, 0, 0x09})] = 7;  // blocksPrevious._items
    std::size_t array8 = find(bytes, {0x07, 8, 0, 0, 0}) - 5;
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(array8),
                bytes.begin() + static_cast<std::ptrdiff_t>(find(bytes, {0x05, 9, 0, 0, 0}) - 5));
    auto shared = DataSaveCodec::FromBytes(bytes);
    ASSERT_TRUE(shared.Ok()) << shared.Reason();
    EXPECT_EQ(shared->record.blocksPrevious.Capacity(), 4);
    EXPECT_EQ(ReadersDisagree(bytes), "");
}

TEST(DataSaveDirectPath, KeepsTheGeneralReadersLimits) {
    // At every limit up to past what the record needs, the direct reader takes the record
    // exactly when the general reader does.
    std::vector<std::uint8_t> bytes = DataSaveCodec::ToBytes(WithBlocks(Blocks(5, 8), Blocks(3, 32)));
    bytes.push_back(0x00);  // after MessageEnd: counted as input
    auto agrees = [&](const ReadLimits& limits) {
        return DataSaveCodec::FromBytesDirect(bytes, limits).has_value() ==
            DataSaveCodec::FromBytesViaDocument(bytes, limits).Ok();
    };
    int refused = 0;
    for (std::size_t n = 0; n <= 60; ++n) {
        ReadLimits limits;
        limits.maxElements = n;
        ASSERT_TRUE(agrees(limits)) << "elements " << n;
        refused += !DataSaveCodec::FromBytesDirect(bytes, limits).has_value();
    }
    for (std::size_t n = 0; n <= 3000; ++n) {
        ReadLimits limits;
        limits.maxNameBytes = n;
        ASSERT_TRUE(agrees(limits)) << "name bytes " << n;
        refused += !DataSaveCodec::FromBytesDirect(bytes, limits).has_value();
    }
    for (std::size_t n = bytes.size() - 2; n <= bytes.size() + 1; ++n) {
        ReadLimits limits;
        limits.maxInputBytes = n;
        ASSERT_TRUE(agrees(limits)) << "input bytes " << n;
    }
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(DataSaveCodec::FromBytesDirect(bytes).has_value());

    // A few bytes declaring more null slots than a record may hold.
    std::vector<std::uint8_t> huge = DataSaveCodec::ToBytes(WithBlocks(Blocks(1, (1 << 20) + 1), Blocks(0, 0)));
    EXPECT_FALSE(DataSaveCodec::FromBytesDirect(huge).has_value());
    auto r = DataSaveCodec::FromBytes(huge);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.Reason().find("beyond the limit"), std::string::npos) << r.Reason();
}

}  // namespace
