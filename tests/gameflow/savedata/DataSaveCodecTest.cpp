/*
 * Checks the codec that turns a saved record into Base64 text and back, mostly against record
 * files whose expected values lie beside them as JSON. Tests on good records decode a file through
 * MustDecode, then compare the values, the list capacities and change counters, and the warnings,
 * or encode the record again and compare the text. Tests on hand-made faults go through Edited,
 * which turns the midgame record into an object graph, changes it, writes it to bytes and decodes
 * those. The rest damage bytes or text directly, or send random records there and back. No state
 * passes from one test to another.
 */
#include "RecordGraph.h"
#include "RecordSamples.h"
#include "SaveDataFiles.h"

#include "gameflow/DataSaveCodec.h"
#include "platform/nrbf/Base64.h"
#include "platform/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>

using namespace nrbf;

namespace {

// A failed decode is reported here and yields an empty result, so the caller's own comparisons
// still run and may fail as well.
DecodedDataSave MustDecode(std::string_view text) {
    auto r = DataSaveCodec::FromBase64(text);
    EXPECT_TRUE(r.Ok()) << r.Reason();
    return r.Ok() ? r.Value() : DecodedDataSave{};
}

DecodedDataSave Fixture(const std::string& name) { return MustDecode(ReadFile(FixtureDir() + name + ".b64")); }
// Like Fixture, this returns the whole decoding result, so a test can also look at the library
// name and the warnings, which are not part of the record.
DecodedDataSave Extra(const std::string& name) { return MustDecode(ReadFile(ExtraRecordDir() + name + ".b64")); }

// Value() is taken without a check, so the file has to be valid Base64.
std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
    return Base64::Decode(ReadFile(FixtureDir() + name + ".b64")).Value();
}

// Order matters: the result is compared with a list's items position by position.
std::vector<BlockData> Blocks(std::initializer_list<std::pair<int, int>> xy) {
    std::vector<BlockData> v;
    for (auto [x, y] : xy) v.emplace_back(x, y);
    return v;
}

// Looks for a part of the text, so a test names the member concerned without repeating the whole
// message.
bool HasWarning(const DecodedDataSave& d, std::string_view text) {
    for (const std::string& w : d.warnings)
        if (w.find(text) != std::string::npos) return true;
    return false;
}

TEST(DataSaveCodec, EveryFormatterRecordDecodesToItsJsonValues) {
    int checked = 0;
    for (const std::string& dir : {FixtureDir(), ExtraRecordDir()}) {
        for (const std::string& name : RecordNames(dir)) {
            JsonRecord want = RecordFromJson(ReadJson(dir + name + ".json"));
            DecodedDataSave got = MustDecode(ReadFile(dir + name + ".b64"));
            // An empty difference means the records are equal; otherwise the returned text appears
            // in the failure.
            EXPECT_EQ(RecordDifference(got.record, want.record), "") << name;
            EXPECT_EQ(got.library, want.library) << name;
            ++checked;
        }
    }
    // Without this floor the test would pass having compared nothing if the directories were
    // empty. It is a minimum, so adding records does not break it.
    EXPECT_GE(checked, 13);
}

TEST(DataSaveCodec, FixtureValuesFieldByField) {
    DataSave fresh = Fixture("fresh").record;
    EXPECT_EQ(fresh.version, 1);
    EXPECT_EQ(fresh.countLaunch, 1);
    EXPECT_EQ(fresh.boost1, 3);
    EXPECT_EQ(fresh.boost2, 3);
    EXPECT_TRUE(fresh.isContinueGame);
    EXPECT_TRUE(fresh.isCanContinueScreen);
    EXPECT_FALSE(fresh.isBackMoveNow);
    EXPECT_EQ(fresh.idFigures.Items(), (std::vector<std::int32_t>{0, 0, 0}));
    // Three zeros added to an empty list give this shape: the first makes room for 4, and each one
    // raises the change counter by one, to 3.
    EXPECT_EQ(fresh.idFigures.Capacity(), 4);
    EXPECT_EQ(fresh.idFigures.Version(), 3);
    EXPECT_TRUE(fresh.blocksCurrent.Empty());
    EXPECT_EQ(fresh.blocksPrevious.Capacity(), 0);
    EXPECT_EQ(fresh.adsShowK, 1.0f);

    DataSave mid = Fixture("midgame").record;
    EXPECT_EQ(mid.score, 34);
    EXPECT_EQ(mid.lastScore, 20);
    EXPECT_EQ(mid.bestScore, 120);
    EXPECT_EQ(mid.idFigures.Items(), (std::vector<std::int32_t>{301, 500, 402}));
    EXPECT_EQ(mid.blocksCurrent.Items(), Blocks({{0, 1}, {1, 1}, {8, 1}, {9, 9}, {4, 1}}));
    // Five blocks added one at a time: room for 4 at first, doubled to 8 by the fifth.
    EXPECT_EQ(mid.blocksCurrent.Capacity(), 8);
    EXPECT_EQ(mid.blocksPrevious.Count(), 11);
    // Room for exactly the 11 items and a counter of 0 are the marks of a list made by copying,
    // not by adding.
    EXPECT_EQ(mid.blocksPrevious.Capacity(), 11);
    EXPECT_EQ(mid.blocksPrevious.Version(), 0);
    // Compares the bits, so even a difference in the last place shows. They are those of the float
    // nearest to 1.05.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(mid.adsShowK), 0x3F866666u);

    DataSave full = Fixture("full-board").record;
    EXPECT_EQ(full.blocksCurrent.Count(), 100);
    // Added one by one, the 100 blocks take the room through 4, 8, 16, 32 and 64 to 128.
    EXPECT_EQ(full.blocksCurrent.Capacity(), 128);
    EXPECT_EQ(full.blocksCurrent[99], BlockData(9, 9));
}

TEST(DataSaveCodec, WriterGivesTheFormattersBytesForEveryRecordItCanHold) {
    // Records with shared objects, stale slots, null lists or no member types are read,
    // but stored the way we always store; every other formatter record comes out exactly.
    const std::vector<std::string> notKept = {"untyped", "shared", "shared-block", "stale", "null-lists"};
    // Compares the text itself, so capacities, change counters and member order have to survive as
    // well as the values.
    for (const std::string& dir : {FixtureDir(), ExtraRecordDir()}) {
        for (const std::string& name : RecordNames(dir)) {
            if (std::find(notKept.begin(), notKept.end(), name) != notKept.end()) continue;
            std::string text = ReadFile(dir + name + ".b64");
            DecodedDataSave d = MustDecode(text);
            // The library name is kept outside the record and has to be handed back to the writer;
            // the record named "other-version" carries a different one, which the record alone
            // could not restore.
            EXPECT_EQ(DataSaveCodec::ToBase64(d.record, d.library), text) << name;
        }
    }
}

// This ties the defaults of DataSave to the fixture, down to the shape of its lists: three zero
// figures in room for 4, with a change counter of 3.
TEST(DataSaveCodec, ANewRecordIsTheFreshFixture) {
    EXPECT_EQ(DataSaveCodec::ToBase64(DataSave{}), ReadFile(FixtureDir() + "fresh.b64"));
}

TEST(DataSaveCodec, ListOperationsKeepTheFormattersShapes) {
    // The move of the midgame fixture, replayed on the board before it: the previous board
    // becomes a copy of the current one, the current one is rebuilt, three figures are set.
    DataSave mid = Fixture("midgame").record;
    // Scores and flags already have their values from after the move; only the three lists are
    // taken back and replayed.
    DataSave d = mid;
    // The capacity 16 and counter 30 do not reach the output: the copy made below takes the items
    // alone, giving capacity 11 and counter 0, and this list is then replaced.
    d.blocksCurrent = RecordList<BlockData>::Stored(mid.blocksPrevious.Items(), 16, 30);
    // The 0 in the last slot is overwritten below. What counts is the change counter, which the
    // three Set calls raise from 36 to 39.
    d.idFigures = RecordList<std::int32_t>::Stored({402, 500, 0}, 4, 36);
    // The copy has to come before the current board is rebuilt, or the old board would be lost.
    d.blocksPrevious = RecordList<BlockData>::CopyOf(d.blocksCurrent);
    d.idFigures.Set(2, 402);
    // A new list filled by Add, not an assignment from mid, so that capacity 8 comes from the
    // list's own growth.
    d.blocksCurrent = RecordList<BlockData>();
    for (const BlockData& b : mid.blocksCurrent) d.blocksCurrent.Add(b);
    d.idFigures.Set(0, 301);
    d.idFigures.Set(1, 500);
    EXPECT_EQ(DataSaveCodec::ToBase64(d), ReadFile(FixtureDir() + "midgame.b64"));

    // Undo: the boards change places, figures 0 and 2 and the scores are exchanged.
    d.isBackMoveNow = true;
    // The swap moves each list whole, with its capacity and counter. The figures are exchanged by
    // two Set calls instead, and these raise the counter of their list by two.
    std::swap(d.blocksCurrent, d.blocksPrevious);
    // Slot 2 is saved before it is overwritten: figures 301, 500, 402 become 402, 500, 301.
    std::int32_t used = d.idFigures[2];
    d.idFigures.Set(2, d.idFigures[0]);
    d.idFigures.Set(0, used);
    std::swap(d.score, d.lastScore);
    EXPECT_EQ(DataSaveCodec::ToBase64(d), ReadFile(FixtureDir() + "after-undo.b64"));
}

TEST(DataSaveCodec, TheOldLayoutKeepsItsTwoFigures) {
    DecodedDataSave old = Fixture("old-layout");
    EXPECT_EQ(old.record.idFigures.Items(), (std::vector<std::int32_t>{200, 601}));
    EXPECT_EQ(old.record.idFigures.Capacity(), 4);
    EXPECT_EQ(old.record.idFigures.Version(), 58);
    EXPECT_EQ(old.record.blocksPrevious.Items(), Blocks({{0, 9}, {1, 9}}));
    EXPECT_TRUE(old.warnings.empty());
    // Growing it to the current layout, as the next saved move does, keeps the capacity.
    for (int i = 0; i < 2; ++i) old.record.idFigures.Add(0);
    // Two figures plus two zeros just fill the room for 4; the fifth entry below doubles it to 8.
    EXPECT_EQ(old.record.idFigures.Capacity(), 4);
    old.record.idFigures.Add(0);
    EXPECT_EQ(old.record.idFigures.Capacity(), 8);
}

TEST(DataSaveCodec, ReadsWhatOtherWritersAndSettingsProduce) {
    DecodedDataSave untyped = Extra("untyped");
    EXPECT_EQ(untyped.record.idFigures.Items(), (std::vector<std::int32_t>{301, 500, 402}));
    EXPECT_EQ(untyped.record.blocksCurrent.Items(), Blocks({{0, 1}, {1, 1}, {8, 1}, {9, 9}, {4, 1}}));
    EXPECT_EQ(untyped.record.blocksPrevious.Capacity(), 6);
    EXPECT_TRUE(untyped.warnings.empty());

    DecodedDataSave shared = Extra("shared");
    EXPECT_EQ(shared.record.blocksCurrent, shared.record.blocksPrevious);
    EXPECT_EQ(shared.record.blocksPrevious.Items(), Blocks({{2, 3}, {4, 5}}));
    EXPECT_EQ(shared.record.blocksPrevious.Version(), 9);

    EXPECT_EQ(Extra("shared-block").record.blocksPrevious.Items(), Blocks({{4, 5}, {7, 7}, {2, 3}}));

    DecodedDataSave other = Extra("other-version");
    // The library name is reported but not checked against a fixed one: a record naming another
    // version is still read.
    EXPECT_EQ(other.library, "Mirabloc.Game, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(other.record.blocksCurrent.Items(), Blocks({{5, 5}}));
    EXPECT_EQ(other.record.adsShowK, 0.5f);

    DecodedDataSave stale = Extra("stale");
    // Only the first two slots count as items; the remaining room shows up in the capacity alone.
    EXPECT_EQ(stale.record.idFigures.Items(), (std::vector<std::int32_t>{101, 0}));
    EXPECT_EQ(stale.record.idFigures.Capacity(), 8);
    EXPECT_EQ(stale.record.blocksCurrent.Items(), Blocks({{1, 1}, {2, 2}}));  // the null one left out
    EXPECT_EQ(stale.record.blocksCurrent.Capacity(), 8);
    EXPECT_EQ(stale.record.blocksPrevious.Capacity(), 300);
    // The index in the warning is the slot in the stored array. Leaving the null out moves (2, 2)
    // up, so it is item 1 of the decoded list, while the capacity stays 8.
    EXPECT_TRUE(HasWarning(stale, "blocksCurrent[1] is null"));
    EXPECT_EQ(stale.warnings.size(), 1u);

    DecodedDataSave nulls = Extra("null-lists");
    // A null figure list reads as an empty list, not as the three zeros of a new record. It brings
    // a warning, whereas a list of the wrong type is an error.
    EXPECT_EQ(nulls.record.idFigures, RecordList<std::int32_t>());
    EXPECT_EQ(nulls.record.blocksPrevious, RecordList<BlockData>());
    EXPECT_EQ(nulls.record.blocksCurrent.Items(), Blocks({{6, 2}}));
    EXPECT_FALSE(nulls.record.isContinueGame);
    EXPECT_TRUE(HasWarning(nulls, "member idFigures is null"));
    EXPECT_TRUE(HasWarning(nulls, "member blocksPrevious is null"));
}

// ---- records edited by hand: the midgame record's graph, changed, then stored ----

Result<DecodedDataSave> Edited(const std::function<void(Document&)>& edit) {
    // The midgame record is decoded anew for each call, so edits never add up from one case to the
    // next.
    Document d = DataSaveCodec::ToDocument(Fixture("midgame").record);
    edit(d);
    auto bytes = Writer::Write(d);
    // A graph the writer refuses gets a reason of its own, so it is not mistaken for a refusal by
    // the codec when the caller checks the text.
    if (!bytes) return Fail("the edited record cannot be written: " + bytes.Reason());
    return DataSaveCodec::FromBytes(bytes.Value());
}

TEST(DataSaveCodec, MatchesMembersByNameAndFillsInMissingOnes) {
    const DataSave mid = Fixture("midgame").record;

    auto reversed = Edited([](Document& d) {
        auto& m = ClassIn(d, d.rootId).members;
        // Both the record's members and those of one of its lists are turned round, since both
        // must be found by name and not by place.
        std::reverse(m.begin(), m.end());
        auto& b = ListOf(d, "idFigures").members;
        std::reverse(b.begin(), b.end());
    });
    ASSERT_TRUE(reversed.Ok()) << reversed.Reason();
    EXPECT_EQ(RecordDifference(reversed->record, mid), "");
    EXPECT_TRUE(reversed->warnings.empty());

    auto missing = Edited([](Document& d) {
        Erase(ClassIn(d, d.rootId), "adsShowK");
        Erase(ClassIn(d, d.rootId), "score");
        Erase(ClassIn(d, d.rootId), "boost1");
        Erase(ClassIn(d, d.rootId), "isContinueGame");
        // With its counter gone the list reads as version 0, but keeps its items and its capacity
        // of 8.
        Erase(ListOf(d, "blocksCurrent"), "_version");
        // Each block is an object of its own, reached through a reference. Element 2 is (8, 1);
        // without posY it reads as (8, 0) and is kept, with a warning.
        Erase(ClassIn(d, ItemsOf(d, "blocksCurrent").elements[2].RefId()), "posY");
        // A member the codec does not know is skipped with a warning and changes nothing in the
        // record.
        ClassIn(d, d.rootId)
            .members.push_back(Member{"extra", MemberType::Primitive(PrimitiveType::Int32), Primitive::Int32(5)});
    });
    ASSERT_TRUE(missing.Ok()) << missing.Reason();
    // Missing members take the defaults of a new record, not zero throughout: score falls from 34
    // to 0, but adsShowK becomes 1 and boost1 becomes 3.
    DataSave want = mid;
    want.adsShowK = 1.0f;
    want.score = 0;
    want.boost1 = 3;
    want.isContinueGame = true;
    want.blocksCurrent = RecordList<BlockData>::Stored(Blocks({{0, 1}, {1, 1}, {8, 0}, {9, 9}, {4, 1}}), 8, 0);
    EXPECT_EQ(RecordDifference(missing->record, want), "");
    for (const char* w : {"no member adsShowK", "no member score", "no member boost1", "no member isContinueGame",
                          "blocksCurrent[2] lacks a position", "unknown member extra"})
        EXPECT_TRUE(HasWarning(*missing, w)) << w;
}

TEST(DataSaveCodec, ToleratesOddBytesAsTheFormatterDoes) {
    std::vector<std::uint8_t> bytes = FixtureBytes("fresh");
    // The offset holds only for this exact byte layout. If the fixture changes, the test stops
    // here in most cases instead of patching some other field.
    ASSERT_EQ(bytes.at(0x2fd), 0x00);  // isBackMoveNow, as the byte layout notes show it
    // A flag byte of 2 is neither of the usual 0 and 1, yet it must read as true.
    bytes[0x2fd] = 0x02;
    // Reading ends at the end marker, so whatever follows it is ignored.
    bytes.insert(bytes.end(), {0x00, 0x0b, 0xff});  // after MessageEnd
    auto r = DataSaveCodec::FromBytes(bytes);
    ASSERT_TRUE(r.Ok()) << r.Reason();
    EXPECT_TRUE(r->record.isBackMoveNow);
    // Everything but the one flag must equal a new record, which shows that neither change
    // disturbed its neighbours.
    DataSave want;
    want.isBackMoveNow = true;
    EXPECT_EQ(r->record, want);
}

TEST(DataSaveCodec, RejectsRecordsOfTheWrongShape) {
    struct Case {
        const char* name;
        std::function<void(Document&)> edit;
        // A part of the expected error. It has to match, or a case could pass by failing for some
        // unrelated reason.
        const char* reason;
    };
    // The numbers follow from the midgame record: its current board has 5 blocks in an array of 8,
    // so 9 is the first count that runs past the array.
    const Case cases[] = {
        {"root is a list", [](Document& d) { d.rootId = MemberIn(ClassIn(d, d.rootId), "idFigures")->value.RefId(); },
         "root object is a System.Collections.Generic.List"},
        {"root is an array", [](Document& d) { d.rootId = MemberIn(ListOf(d, "idFigures"), "_items")->value.RefId(); },
         "root object is an array"},
        {"root of another class", [](Document& d) { ClassIn(d, d.rootId).name = "ProgressManager+Other"; },
         "not a ProgressManager+DataSave"},
        {"bool for an int",
         [](Document& d) {
             *MemberIn(ClassIn(d, d.rootId), "score") =
                 Member{"score", MemberType::Primitive(PrimitiveType::Boolean), Primitive::Boolean(true)};
         },
         "member score holds a primitive of type 1"},
        {"string for an int",
         [](Document& d) {
             // A string is a separate object that the member refers to. The id 500 has to be free
             // in the graph, since this assignment would replace an object already there.
             d.objects[500] = Object{500, StringObject{"34"}};
             *MemberIn(ClassIn(d, d.rootId), "score") =
                 Member{"score", MemberType::Of(BinaryType::String), Value::Ref(500)};
         },
         "member score holds a string"},
        {"double for the float",
         [](Document& d) {
             *MemberIn(ClassIn(d, d.rootId), "adsShowK") = Member{
                 "adsShowK", MemberType::Primitive(PrimitiveType::Double), Primitive{PrimitiveType::Double, 0, {}}};
         },
         "member adsShowK holds a primitive of type 6"},
        {"block list for the figures",
         [](Document& d) {
             // Only the reference changes and the member's declared type stays, so the codec has
             // to look at the class of the object it arrives at.
             MemberIn(ClassIn(d, d.rootId), "idFigures")->value =
                 MemberIn(ClassIn(d, d.rootId), "blocksCurrent")->value;
         },
         "member idFigures holds a System.Collections.Generic.List`1[[ProgressManager+BlockData"},
        {"figure list for the blocks",
         [](Document& d) {
             MemberIn(ClassIn(d, d.rootId), "blocksPrevious")->value =
                 MemberIn(ClassIn(d, d.rootId), "idFigures")->value;
         },
         "member blocksPrevious holds a System.Collections.Generic.List`1[[System.Int32"},
        {"list without _items", [](Document& d) { Erase(ListOf(d, "blocksCurrent"), "_items"); },
         "without its _items and _size"},
        {"list without _size", [](Document& d) { Erase(ListOf(d, "idFigures"), "_size"); },
         "without its _items and _size"},
        {"count beyond the array",
         [](Document& d) { MemberIn(ListOf(d, "blocksCurrent"), "_size")->value = Primitive::Int32(9); },
         "member blocksCurrent counts 9 items in an array of 8"},
        {"negative count", [](Document& d) { MemberIn(ListOf(d, "idFigures"), "_size")->value = Primitive::Int32(-1); },
         "counts -1 items"},
        {"items are a string",
         [](Document& d) {
             d.objects[500] = Object{500, StringObject{"x"}};
             MemberIn(ListOf(d, "idFigures"), "_items")->value = Value::Ref(500);
         },
         "member idFigures._items holds a string"},
        {"figures of another type",
         [](Document& d) {
             // The array's element type, its elements and the declared type of _items change
             // together, so the graph describes an Int64 array throughout and only the type can be
             // the ground for refusal.
             ArrayObject& a = ItemsOf(d, "idFigures");
             a.elementType = MemberType::Primitive(PrimitiveType::Int64);
             for (Value& v : a.elements) v = Primitive{PrimitiveType::Int64, 1, {}};
             MemberIn(ListOf(d, "idFigures"), "_items")->type = MemberType::PrimitiveArray(PrimitiveType::Int64);
         },
         "is not an array of Int32"},
        {"blocks in a matrix",
         [](Document& d) {
             // 2 times 4 keeps the 8 slots the array had, so the lengths still agree with the
             // number of elements and only the shape is wrong.
             ArrayObject& a = ItemsOf(d, "blocksCurrent");
             a.shape = ArrayShape::Rectangular;
             a.lengths = {2, 4};
         },
         "where a one-dimensional array belongs"},
        {"a string among the blocks",
         [](Document& d) {
             d.objects[500] = Object{500, StringObject{"x"}};
             ItemsOf(d, "blocksCurrent").elements[1] = Value::Ref(500);
         },
         "member blocksCurrent[1] holds a string where a ProgressManager+BlockData belongs"},
        {"a list among the blocks",
         [](Document& d) {
             // The list is a class object, as a block is, so the codec must tell them apart by
             // class name.
             ItemsOf(d, "blocksPrevious").elements[0] = MemberIn(ClassIn(d, d.rootId), "idFigures")->value;
         },
         "member blocksPrevious[0] holds a System.Collections.Generic.List"},
        {"a block position of another type",
         [](Document& d) {
             *MemberIn(ClassIn(d, ItemsOf(d, "blocksCurrent").elements[0].RefId()), "posX") =
                 Member{"posX", MemberType::Primitive(PrimitiveType::Int16), Primitive{PrimitiveType::Int16, 1, {}}};
         },
         "member blocksCurrent[0].posX holds a primitive of type 7"},
    };
    for (const Case& c : cases) {
        auto r = Edited(c.edit);
        // Stops at the first record that decodes, because the next line needs a reason to look at.
        ASSERT_FALSE(r.Ok()) << c.name;
        EXPECT_NE(r.Reason().find(c.reason), std::string::npos) << c.name << " -> " << r.Reason();
    }
}

TEST(DataSaveCodec, DamagedTextAndBytesAreErrors) {
    for (const std::string& name : RecordNames(FixtureDir())) {
        std::vector<std::uint8_t> bytes = FixtureBytes(name);
        // Tries every proper prefix, from no bytes up to one byte short; the full length is left
        // out because it is valid.
        for (std::size_t n = 0; n < bytes.size(); ++n)
            ASSERT_FALSE(DataSaveCodec::FromBytes(std::span(bytes.data(), n)).Ok()) << name << " cut at " << n;
    }
    std::string text = ReadFile(FixtureDir() + "midgame.b64");
    EXPECT_FALSE(DataSaveCodec::FromBase64(text.substr(0, text.size() - 4)).Ok());  // valid Base64, cut stream
    // One character less leaves an incomplete group of four, so this fails as Base64, before any
    // record is read.
    EXPECT_FALSE(DataSaveCodec::FromBase64(text.substr(0, text.size() - 1)).Ok());
    EXPECT_FALSE(DataSaveCodec::FromBase64(text + "\n").Ok());
    EXPECT_FALSE(DataSaveCodec::FromBase64("not a record").Ok());
    EXPECT_FALSE(DataSaveCodec::FromBase64("").Ok());
    // These 64 equal bytes are valid Base64 once encoded, so the failure has to come from the
    // record reader, at the header.
    auto garbage = DataSaveCodec::FromBase64(Base64::Encode(std::vector<std::uint8_t>(64, 0x41)));
    ASSERT_FALSE(garbage.Ok());
    EXPECT_NE(garbage.Reason().find("does not start with a header"), std::string::npos) << garbage.Reason();
}

TEST(DataSaveCodec, StoredTextForMoreThanARecordMayHoldIsRefusedBeforeDecoding) {
    // Every text ends in a character outside the alphabet: decoding it would fail there, so
    // the reason tells whether the length was looked at first.
    const std::size_t limit = DataSaveCodec::ReadOptions().limits.maxInputBytes;
    // For example, a limit of 16 gives 4 * 5 + 4 = 24 characters, which stand for 18 bytes, or 16
    // with "==" at the end: exactly the limit.
    const std::size_t atLimit = 4 * (limit / 3) + 4;  // limit / 3 * 3 + 3 bytes, less the "==" padding
    struct Case {
        std::size_t length;
        const char* tail;
        std::size_t bytes;  // what the text would decode to; 0: within the limit
    };
    // With a limit of 16, the rows give 16 bytes (allowed), 17, 19, 20 (27 characters, rounded
    // down) and 60. The offsets in the table rely on the limit leaving a remainder of 1 when
    // divided by 3.
    const Case cases[] = {
        {atLimit, "A==", 0},
        {atLimit, "AA=", limit + 1},
        {atLimit + 4, "A==", limit + 3},
        {atLimit + 3, "", limit + 4},  // not even whole groups
        {5 * limit, "", 5 * limit / 4 * 3},
    };
    for (const Case& c : cases) {
        std::string text(c.length, 'A');
        // Overwrites the end without changing the length: with 24 characters and the tail "A==",
        // the last four become "!A==".
        text.replace(text.size() - std::strlen(c.tail) - 1, std::string::npos, std::string("!") + c.tail);
        auto r = DataSaveCodec::FromBase64(text);
        ASSERT_FALSE(r.Ok());
        const bool bySize = r.Reason().find("a record may have") != std::string::npos;
        // The first row must fail for its bad character and not for its size, which shows that a
        // text of exactly the limit is let through to decoding.
        EXPECT_EQ(bySize, c.bytes != 0) << c.length << c.tail << ": " << r.Reason();
        if (c.bytes != 0) {
            EXPECT_NE(r.Reason().find(std::to_string(c.bytes) + " bytes"), std::string::npos) << r.Reason();
        }
    }
}

TEST(DataSaveCodec, RandomRecordsSurviveARoundTrip) {
    // The fixed seed gives the same number sequence on each run, so the record number in a failure
    // message points to the same record again.
    std::mt19937 rng(20241);
    for (int i = 0; i < 300; ++i) {
        DataSave d = RandomRecord(rng);
        std::vector<std::uint8_t> bytes = DataSaveCodec::ToBytes(d);
        auto back = DataSaveCodec::FromBytes(bytes);
        ASSERT_TRUE(back.Ok()) << back.Reason();
        ASSERT_EQ(RecordDifference(back->record, d), "") << "record " << i;
        EXPECT_TRUE(back->warnings.empty());
        // Encoding the decoded record again must give the same bytes, which also catches a loss
        // that the comparison of fields might not report.
        ASSERT_EQ(DataSaveCodec::ToBytes(back->record), bytes) << "record " << i;
    }
}

}  // namespace
