/*
 * Feeds the reader streams built with Bytes and recorded fixtures, then checks the resulting
 * Document or the reason for refusal. Valid streams mostly go through MustRead; ClassAt, ArrayAt
 * and MemberValue then fetch parts by object id or member name and turn a miss into a test
 * failure. What they return refers into the Document, which must outlive it. On the refusal side,
 * each malformed stream must fail with a message that names its cause, and the limits on depth,
 * elements, name bytes and input size must stop streams that are otherwise well formed.
 */
#include "Bytes.h"

#include "platform/nrbf/Reader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nrbf;

namespace {

// ASSERT macros need a void function, so a failed read is recorded with EXPECT and an empty
// Document is returned to let the test go on.
Document MustRead(const std::vector<std::uint8_t>& bytes, const ReadOptions& options = {}) {
    auto r = Reader::Read(bytes, options);
    EXPECT_TRUE(r.Ok()) << r.Reason();
    return r.Ok() ? r.Value() : Document{};
}

const ClassObject& ClassAt(const Document& d, std::int32_t id) {
    // The static empty object gives a valid reference to return after a failed lookup, so the
    // caller goes on without dereferencing null.
    static const ClassObject none;
    const Object* o = d.Find(id);
    EXPECT_TRUE(o != nullptr && o->AsClass() != nullptr) << "object " << id;
    return o != nullptr && o->AsClass() != nullptr ? *o->AsClass() : none;
}

const ArrayObject& ArrayAt(const Document& d, std::int32_t id) {
    static const ArrayObject none;
    const Object* o = d.Find(id);
    EXPECT_TRUE(o != nullptr && o->AsArray() != nullptr) << "object " << id;
    return o != nullptr && o->AsArray() != nullptr ? *o->AsArray() : none;
}

const Value& MemberValue(const ClassObject& c, std::string_view name) {
    static const Value none;
    const Member* m = c.Find(name);
    EXPECT_NE(m, nullptr) << name;
    return m != nullptr ? m->value : none;
}

// One stream with every record kind a data stream can hold, in the places other writers
// put them: forward and backward references, a cycle, an inline object with a negative id
// after a library record, null runs of all three forms, offsets, trailing bytes.
std::vector<std::uint8_t> EveryKindStream() {
    Bytes b;
    b.Header(1).Library(2, "Lib, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    b.U8(5).ClassInfo(1, "Thing", {"count", "flag", "boxed", "text", "list", "grid", "child", "names", "nums"});
    // Nine type codes in member order. The next line adds the extra data that some codes need: 8
    // for count, 1 for flag, a class name and library id for child, and 8 for nums. The 2 after
    // that is the library of the class itself.
    b.Raw({0, 0, 2, 1, 2, 2, 4, 6, 7});
    b.U8(8).U8(1).Str("Child").I32(2).U8(8);
    b.I32(2);
    b.I32(-5);                                               // count
    b.U8(2);                                                 // flag: any non-zero byte is true
    b.U8(8).U8(6).LE(std::bit_cast<std::uint64_t>(2.5), 8);  // boxed double
    b.U8(6).I32(10).Str("h\xc3\xa9llo");                     // text, inline
    b.U8(9).I32(20);                                         // list: forward reference
    b.U8(9).I32(30);                                         // grid
    // A library record may come before an inline object: the value of child is the class record
    // behind it. Its library is 3, although the member was declared with library 2.
    b.Library(3, "Other").U8(5).ClassInfo(-7, "Child", {"v"}).U8(0).U8(8).I32(3).I32(42);  // child, inline
    b.U8(9).I32(40);                                                                       // names
    b.U8(9).I32(50);                                                                       // nums
    // Seven elements: string 10, a run of 3 nulls, the root, one null and a run of 1. Since 1 + 3
    // + 1 + 1 + 1 = 7, the runs must count towards the length for the array to end here.
    b.U8(16).I32(20).I32(7).U8(9).I32(10).U8(14).I32(3).U8(9).I32(1).U8(10).U8(13).U8(1);
    b.U8(17).I32(40).I32(2).U8(6).I32(41).Str("a").U8(13).U8(1);
    // Shape 5, rank 2, lengths 2 and 3, lower bounds 1 and -1, then primitive type 7; the loop
    // below supplies the 2 * 3 values.
    b.U8(7).I32(30).U8(5).I32(2).I32(2).I32(3).I32(1).I32(-1).U8(0).U8(7);
    for (int i = 0; i < 6; ++i) b.LE(static_cast<std::uint16_t>(-i), 2);
    b.U8(15).I32(50).I32(2).U8(8).I32(7).I32(8);
    b.U8(1).I32(60).I32(-7).I32(43);  // ClassWithId reusing the inline object's class
    // The two bytes after the end record must be counted, not read as a record.
    b.End().Raw({0xde, 0xad});
    return b.data;
}

TEST(Reader, ReadsEveryRecordKindOfADataStream) {
    Document d = MustRead(EveryKindStream());
    EXPECT_EQ(d.rootId, 1);
    EXPECT_EQ(d.trailingBytes, 2u);
    // objects iterates in id order, so the negative id comes first although it was read inside
    // object 1.
    std::vector<std::int32_t> ids;
    for (const auto& [id, o] : d.objects) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{-7, 1, 10, 20, 30, 40, 41, 50, 60}));

    const ClassObject& root = ClassAt(d, 1);
    EXPECT_EQ(root.name, "Thing");
    EXPECT_EQ(root.library, "Lib, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(MemberValue(root, "count").AsPrimitive().AsInt32(), -5);
    EXPECT_TRUE(MemberValue(root, "flag").AsPrimitive().AsBoolean());
    const Primitive& boxed = MemberValue(root, "boxed").AsPrimitive();
    EXPECT_EQ(boxed.type, PrimitiveType::Double);
    EXPECT_EQ(std::bit_cast<double>(boxed.bits), 2.5);
    EXPECT_EQ(d.Deref(MemberValue(root, "text"))->AsString()->value, "h\xc3\xa9llo");
    EXPECT_EQ(root.Find("child")->type,
              MemberType::Class("Child", "Lib, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"));

    const ClassObject& child = ClassAt(d, -7);
    EXPECT_EQ(MemberValue(root, "child"), Value::Ref(-7));
    EXPECT_EQ(child.library, "Other");
    EXPECT_EQ(MemberValue(child, "v").AsPrimitive().AsInt32(), 42);
    const ClassObject& sibling = ClassAt(d, 60);
    EXPECT_EQ(sibling.name, "Child");
    EXPECT_EQ(MemberValue(sibling, "v").AsPrimitive().AsInt32(), 43);

    const ArrayObject& list = ArrayAt(d, 20);
    EXPECT_EQ(list.elementType.binary, BinaryType::Object);
    ASSERT_EQ(list.elements.size(), 7u);
    EXPECT_EQ(list.elements[0], Value::Ref(10));  // the string written earlier
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(list.elements[i].IsNull());
    EXPECT_EQ(list.elements[4], Value::Ref(1));  // back to the root
    EXPECT_TRUE(list.elements[5].IsNull());
    EXPECT_TRUE(list.elements[6].IsNull());

    const ArrayObject& names = ArrayAt(d, 40);
    EXPECT_EQ(names.elementType.binary, BinaryType::String);
    EXPECT_EQ(d.Deref(names.elements[0])->AsString()->value, "a");
    EXPECT_TRUE(names.elements[1].IsNull());

    const ArrayObject& grid = ArrayAt(d, 30);
    EXPECT_EQ(grid.shape, ArrayShape::RectangularOffset);
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(grid.lowerBounds, (std::vector<std::int32_t>{1, -1}));
    ASSERT_EQ(grid.elements.size(), 6u);
    // The sixth value is -5 as a 16-bit number, 0xfffb; the bits are kept without sign extension
    // to 64 bits.
    EXPECT_EQ(grid.elements[5].AsPrimitive().bits, 0xfffbu);

    const ArrayObject& nums = ArrayAt(d, 50);
    EXPECT_TRUE(nums.IsVector());
    EXPECT_EQ(nums.elements[1].AsPrimitive().AsInt32(), 8);
}

TEST(Reader, ReadsEveryPrimitiveForm) {
    struct Case {
        const char* name;
        std::uint8_t type;
        std::vector<std::uint8_t> raw;
        // Holds a number's raw pattern, zero-extended to 64 bits. Char, Decimal and String values
        // are kept in text instead and leave the bits at 0.
        std::uint64_t bits;
        std::string text;
    };
    const Case cases[] = {
        {"Boolean", 1, {0x01}, 1, ""},
        {"Byte", 2, {0xfe}, 0xfe, ""},
        {"Char ASCII", 3, {'A'}, 0, "A"},
        {"Char 2 bytes", 3, {0xc3, 0xa9}, 0, "\xc3\xa9"},
        {"Char 3 bytes", 3, {0xe2, 0x82, 0xac}, 0, "\xe2\x82\xac"},
        {"Char 4 bytes", 3, {0xf0, 0x9f, 0x98, 0x80}, 0, "\xf0\x9f\x98\x80"},
        {"Decimal", 5, {4, '1', '2', '.', '5'}, 0, "12.5"},
        {"Double", 6, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}, 0x3ff0000000000000, ""},
        {"Int16", 7, {0xfe, 0xff}, 0xfffe, ""},
        {"Int32", 8, {1, 2, 3, 4}, 0x04030201, ""},
        {"Int64", 9, {1, 2, 3, 4, 5, 6, 7, 8}, 0x0807060504030201, ""},
        {"SByte", 10, {0x80}, 0x80, ""},
        {"Single", 11, {0, 0, 0x80, 0x3f}, 0x3f800000, ""},
        {"TimeSpan", 12, {1, 0, 0, 0, 0, 0, 0, 0}, 1, ""},
        {"DateTime", 13, {0, 0, 0, 0, 0, 0, 0, 0x40}, 0x4000000000000000, ""},
        {"UInt16", 14, {0x34, 0x12}, 0x1234, ""},
        {"UInt32", 15, {0xff, 0xff, 0xff, 0xff}, 0xffffffff, ""},
        {"UInt64", 16, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, ~0ull, ""},
        {"String", 18, {2, 'h', 'i'}, 0, "hi"},
    };
    for (const Case& c : cases) {
        Bytes b;
        // A one-element object array with a boxed primitive: record 8, the type code, then the raw
        // bytes.
        b.Header().U8(16).I32(1).I32(1).U8(8).U8(c.type);
        b.data.insert(b.data.end(), c.raw.begin(), c.raw.end());
        b.End();
        auto r = Reader::Read(b.data);
        ASSERT_TRUE(r.Ok()) << c.name << ": " << r.Reason();
        // Zero trailing bytes, with the end record found, means that the value was read at its
        // right width.
        EXPECT_EQ(r->trailingBytes, 0u) << c.name;
        const Primitive& p = r->Root()->AsArray()->elements.at(0).AsPrimitive();
        EXPECT_EQ(static_cast<int>(p.type), c.type) << c.name;
        EXPECT_EQ(p.bits, c.bits) << c.name;
        EXPECT_EQ(p.text, c.text) << c.name;
    }
}

TEST(Reader, TakesNonMinimalStringLengths) {
    // The length 2 is written in 1 to 5 groups; five is the longest form the reader accepts.
    for (int prefix = 1; prefix <= 5; ++prefix) {
        Bytes b;
        b.Header().U8(6).I32(1).Str("ab", prefix).End();
        Document d = MustRead(b.data);
        EXPECT_EQ(d.Root()->AsString()->value, "ab") << prefix;
    }
    Bytes longer;
    std::string text(300, 'x');  // a two-byte length: ac 02
    longer.Header().U8(6).I32(1).Str(text).End();
    // 17 + 1 + 4 = 22. 300 = 2 * 128 + 44, so the first length byte is 0x2c | 0x80 = 0xac.
    EXPECT_EQ(longer.data[22], 0xac);  // after the header, the kind and the id
    EXPECT_EQ(MustRead(longer.data).Root()->AsString()->value, text);
}

TEST(Reader, ClassesWithoutMemberTypesNeedKnownClasses) {
    Bytes b;
    b.Header(1).Library(5, "Lib, Version=3.0.0.0");
    // Records 3 and 2 give member names without types, so the reader cannot tell how many bytes a
    // value takes unless the class is known.
    b.U8(3).ClassInfo(1, "Pair", {"b", "list", "a"}).I32(5);
    // Values follow the record's own order: b takes 1 byte, list is a reference to object 2, and a
    // takes 8 bytes.
    b.U8(1).U8(9).I32(2).LE(0x1122334455667788, 8);
    b.U8(2).ClassInfo(2,
                      "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=9.9.9.9, Culture=neutral]]",
                      {"_items", "_size", "_version"});
    b.U8(9).I32(3).I32(1).I32(4);
    b.U8(15).I32(3).I32(1).U8(8).I32(77);
    b.End();

    auto unknown = Reader::Read(b.data);
    ASSERT_FALSE(unknown.Ok());
    EXPECT_NE(unknown.Reason().find("class Pair is recorded without member types"), std::string::npos)
        << unknown.Reason();

    ReadOptions options;
    // The known members are listed as a, b, list while the stream has b, list, a. Types must be
    // matched by name: by position, b would be read as an Int64 and swallow the bytes after it.
    options.knownClasses.push_back({"Pair",
                                    {{"a", MemberType::Primitive(PrimitiveType::Int64)},
                                     {"b", MemberType::Primitive(PrimitiveType::Boolean)},
                                     {"list", MemberType::SystemClass("List")}}});
    options.knownClasses.push_back({"System.Collections.Generic.List`1[[System.Int32]]",
                                    {{"_items", MemberType::PrimitiveArray(PrimitiveType::Int32)},
                                     {"_size", MemberType::Primitive(PrimitiveType::Int32)},
                                     {"_version", MemberType::Primitive(PrimitiveType::Int32)}}});
    Document d = MustRead(b.data, options);
    const ClassObject& pair = ClassAt(d, 1);
    EXPECT_EQ(pair.library, "Lib, Version=3.0.0.0");
    EXPECT_TRUE(MemberValue(pair, "b").AsPrimitive().AsBoolean());
    EXPECT_EQ(MemberValue(pair, "a").AsPrimitive().bits, 0x1122334455667788u);
    const ClassObject& list = ClassAt(d, 2);
    EXPECT_EQ(MemberValue(list, "_size").AsPrimitive().AsInt32(), 1);
    EXPECT_EQ(ArrayAt(d, 3).elements.at(0).AsPrimitive().AsInt32(), 77);

    // Pair itself is still known, but the type of one member is not, so the reader refuses with a
    // different message from the first case.
    options.knownClasses[0].members.pop_back();  // "list" no longer known
    auto partly = Reader::Read(b.data, options);
    ASSERT_FALSE(partly.Ok());
    EXPECT_NE(partly.Reason().find("its member list is not known"), std::string::npos) << partly.Reason();
}

TEST(Reader, ClassNameKeyDropsAssemblyQualificationsOnly) {
    struct Case {
        const char* name;
        const char* key;
    };
    // A comma cuts off the rest only within a type argument: [[K, a, Version=1],[V[], b]] becomes
    // [[K],[V[]]], while the comma in Grid[,] marks the rank and stays.
    const Case cases[] = {
        {"ProgressManager+DataSave", "ProgressManager+DataSave"},
        {"ProgressManager+BlockData[]", "ProgressManager+BlockData[]"},
        {"System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
         "PublicKeyToken=b77a5c561934e089]]",
         "System.Collections.Generic.List`1[[System.Int32]]"},
        {"System.Collections.Generic.List`1[[ProgressManager+BlockData, Mirabloc.Game, Version=1.2.3.4, "
         "Culture=neutral, PublicKeyToken=null]]",
         "System.Collections.Generic.List`1[[ProgressManager+BlockData]]"},
        {"Dict`2[[K, a, Version=1],[V[], b]]", "Dict`2[[K],[V[]]]"},
        {"Grid[,]", "Grid[,]"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassNameKey(c.name), c.key) << c.name;
}

TEST(Reader, ReadsTheFreshFixtureGraph) {
    Document d = MustRead(FixtureBytes("fresh"));
    std::vector<std::int32_t> ids;
    for (const auto& [id, o] : d.objects) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 3, 4, 5, 6, 7}));
    const ClassObject& root = ClassAt(d, 1);
    EXPECT_EQ(root.name, "ProgressManager+DataSave");
    EXPECT_EQ(root.library, "Mirabloc.Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    ASSERT_EQ(root.members.size(), 15u);
    EXPECT_EQ(root.members[14].name, "adsShowK");
    EXPECT_EQ(root.members[14].value.AsPrimitive().AsSingle(), 1.0f);
    // The two empty block lists share one array.
    EXPECT_EQ(MemberValue(ClassAt(d, 4), "_items"), Value::Ref(7));
    EXPECT_EQ(MemberValue(ClassAt(d, 5), "_items"), Value::Ref(7));
    EXPECT_EQ(ClassAt(d, 5).name, ClassAt(d, 4).name);
    EXPECT_EQ(ArrayAt(d, 6).elements.size(), 4u);
    EXPECT_EQ(ArrayAt(d, 7).elementType,
              MemberType::Class("ProgressManager+BlockData",
                                "Mirabloc.Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"));
}

TEST(Reader, EveryFixtureReadsAndEveryTruncationOfItFails) {
    auto names = FixtureNames();
    // Without a lower bound, an empty fixture folder would let the loop pass without reading
    // anything.
    ASSERT_GE(names.size(), 7u);
    for (const std::string& name : names) {
        std::vector<std::uint8_t> bytes = FixtureBytes(name);
        // FixtureBytes returns nothing for an unreadable or badly encoded file, so this catches a
        // broken fixture before the reader is blamed.
        ASSERT_FALSE(bytes.empty()) << name;
        auto whole = Reader::Read(bytes);
        ASSERT_TRUE(whole.Ok()) << name << ": " << whole.Reason();
        // Needed for the loop below: with trailing bytes, a cut that removed only those would
        // still read successfully.
        EXPECT_EQ(whole->trailingBytes, 0u);
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            auto r = Reader::Read(std::span(bytes.data(), n));
            ASSERT_FALSE(r.Ok()) << name << " cut at " << n;
            ASSERT_FALSE(r.Reason().empty());
        }
    }
}

struct Malformed {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;  // part of the error
};

// Header returns a reference to the temporary; the move builds the returned value from it before
// the temporary dies and spares a copy.
Bytes Start() { return std::move(Bytes().Header()); }

std::vector<Malformed> MalformedCases() {
    std::vector<Malformed> c;
    c.push_back({"empty", {}, "the stream ends inside"});
    c.push_back({"no header", Bytes().U8(12).I32(1).Str("x").End().data, "does not start with a header"});
    c.push_back({"version 2.0", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().data, "format version 2.0"});
    c.push_back({"no MessageEnd", Start().U8(6).I32(1).Str("s").data, "the stream ends inside"});
    for (std::uint8_t kind : {18, 19, 20, 23, 0xff})
        c.push_back({"unknown kind", Start().U8(kind).End().data, "unknown record kind"});
    for (std::uint8_t kind : {21, 22}) c.push_back({"remoting", Start().U8(kind).End().data, "remoting message"});
    c.push_back({"second header", Start().Header().End().data, "a second header"});
    c.push_back({"reference at top level", Start().U8(9).I32(1).End().data, "can only stand inside an object"});
    c.push_back({"null run at top level", Start().U8(13).U8(2).End().data, "can only stand inside an object"});
    // References may point forward, so a missing object can only be reported once the whole stream
    // has been read.
    c.push_back({"undefined reference", Start().U8(16).I32(1).I32(1).U8(9).I32(99).End().data,
                 "refers to object 99, which is never defined"});
    c.push_back({"undefined root", Bytes().Header(5).U8(6).I32(1).Str("s").End().data, "root object 5"});
    c.push_back(
        {"id twice", Start().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End().data, "object id 1 is defined twice"});
    // The inner array repeats the id of the array that is still being filled, so the clash must be
    // noticed although the outer one is unfinished.
    c.push_back({"id twice inline", Start().U8(16).I32(1).I32(1).U8(16).I32(1).I32(0).End().data,
                 "object id 1 is defined twice"});
    c.push_back({"unknown metadata", Start().U8(1).I32(1).I32(7).End().data, "takes the class of object 7"});
    // Object 2 exists, but it is a string and has no class to reuse; a known id alone is not
    // enough.
    c.push_back({"metadata of a string", Start().U8(6).I32(2).Str("s").U8(1).I32(1).I32(2).End().data,
                 "no earlier class record"});
    // One element plus a run of 2 makes 3 in an array of 2.
    c.push_back({"null run past the end", Start().U8(16).I32(1).I32(2).U8(9).I32(1).U8(13).U8(2).End().data,
                 "passes the end of its array"});
    c.push_back({"long null run past the end", Start().U8(16).I32(1).I32(2).U8(14).I32(3).End().data,
                 "passes the end of its array"});
    c.push_back({"negative null run", Start().U8(16).I32(1).I32(2).U8(14).I32(-1).End().data, "is negative"});
    c.push_back({"null run in a member", Start().U8(4).ClassInfo(1, "C", {"m"}).U8(2).U8(13).U8(1).End().data,
                 "a run of nulls outside an array"});
    c.push_back({"end inside an object", Start().U8(4).ClassInfo(1, "C", {"m"}).U8(2).End().data,
                 "the message ends inside an object"});
    // The five bytes encode 2^31 - 1, the largest legal length, with two bytes left in the stream.
    c.push_back({"huge string", Start().U8(6).I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0x07}).Raw({'a'}).End().data,
                 "runs past the end"});
    // A last group of 8 adds 8 << 28 = 2^31, one bit more than an int32 length can hold.
    c.push_back({"string length beyond int32", Start().U8(6).I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0x08}).End().data,
                 "beyond 2^31"});
    // The value would be 1; the sixth group alone makes it invalid.
    c.push_back({"six length bytes", Start().U8(6).I32(1).Raw({0x81, 0x80, 0x80, 0x80, 0x80, 0x00}).End().data,
                 "more than 5 bytes"});
    c.push_back({"huge primitive array", Start().U8(15).I32(1).I32(0x7fffffff).U8(8).End().data, "beyond the limit"});
    // 1000 Int32 values need 4000 bytes and only 5 are left, so the length can be refused before a
    // value is read.
    c.push_back({"primitive array longer than the input", Start().U8(15).I32(1).I32(1000).U8(8).I32(0).End().data,
                 "needs more bytes than the rest"});
    c.push_back({"negative array length", Start().U8(15).I32(1).I32(-4).U8(8).End().data, "is negative"});
    // A null run can fill a huge array from a few bytes, so the input size is no bound here; the
    // element limit has to stop it.
    c.push_back({"huge object array", Start().U8(16).I32(1).I32(0x7fffffff).U8(14).I32(0x7fffffff).End().data,
                 "beyond the limit"});
    // The product of the three lengths is about 2^93, past 64 bits, so the limit must hold during
    // the multiplication and not be judged on a wrapped result.
    c.push_back({"array dimensions overflow",
                 Start().U8(7).I32(1).U8(2).I32(3).I32(0x7fffffff).I32(0x7fffffff).I32(0x7fffffff).U8(2).End().data,
                 "beyond the limit"});
    c.push_back({"rank 33", Start().U8(7).I32(1).U8(2).I32(33).End().data, "array rank 33"});
    c.push_back({"rank 0", Start().U8(7).I32(1).U8(0).I32(0).U8(2).End().data, "array rank 0"});
    c.push_back(
        {"unknown array shape", Start().U8(7).I32(1).U8(6).I32(1).I32(0).U8(2).End().data, "unknown array shape"});
    c.push_back({"huge member count", Start().U8(4).I32(1).Str("C").I32(0x7fffffff).End().data, "more than the rest"});
    c.push_back({"negative member count", Start().U8(4).I32(1).Str("C").I32(-1).End().data, "is negative"});
    c.push_back({"member named twice",
                 Start().U8(4).ClassInfo(1, "C", {"m", "m"}).Raw({0, 0, 8, 8}).I32(0).I32(0).End().data,
                 "names member m twice"});
    c.push_back(
        {"unknown member type", Start().U8(4).ClassInfo(1, "C", {"m"}).U8(8).End().data, "unknown member type 8"});
    for (std::uint8_t t : {0, 4, 17, 19})
        c.push_back(
            {"bad primitive type", Start().U8(4).ClassInfo(1, "C", {"m"}).U8(0).U8(t).End().data, "cannot stand here"});
    // Type 18 is accepted as a boxed value in the test of primitive forms, but not as an array's
    // element type.
    c.push_back({"string array of primitives", Start().U8(15).I32(1).I32(1).U8(18).Str("x").End().data,
                 "primitive type 18 cannot stand here"});
    c.push_back({"boxed null", Start().U8(16).I32(1).I32(1).U8(8).U8(17).End().data, "cannot stand here"});
    c.push_back(
        {"undefined library", Start().U8(5).ClassInfo(1, "C", {}).I32(2).End().data, "library id 2 is not defined"});
    c.push_back({"undefined library of a member type",
                 Start().U8(4).ClassInfo(1, "C", {"m"}).U8(4).Str("D").I32(3).End().data,
                 "library id 3 is not defined"});
    c.push_back({"library twice", Start().Library(2, "a").Library(2, "b").End().data, "library id 2 is defined twice"});
    c.push_back({"bad Char", Start().U8(16).I32(1).I32(1).U8(8).U8(3).U8(0xff).End().data, "does not start a UTF-8"});
    // 0xe2 opens a three-byte character, and 0x41 is not a continuation byte.
    c.push_back({"cut Char", Start().U8(16).I32(1).I32(1).U8(8).U8(3).Raw({0xe2, 0x41}).End().data, "not one UTF-8"});
    return c;
}

TEST(Reader, RejectsMalformedStreams) {
    for (const Malformed& m : MalformedCases()) {
        auto r = Reader::Read(m.bytes);
        ASSERT_FALSE(r.Ok()) << m.name;
        EXPECT_NE(r.Reason().find(m.reason), std::string::npos) << m.name << " -> " << r.Reason();
    }
}

TEST(Reader, LimitsNestingElementsAndSize) {
    // Arrays nested inline: each holds the next as its only element.
    auto nested = [](int depth) {
        Bytes b;
        b.Header(1);
        // Array i holds array i + 1 and the last holds a null, so the ids run from 1 to depth.
        for (int i = 1; i <= depth; ++i) b.U8(16).I32(i).I32(1);
        b.U8(10);
        b.End();
        return b.data;
    };
    ReadOptions options;
    // The outermost array counts as depth 0: with the limit at 64, 65 arrays pass and 66 fail.
    EXPECT_TRUE(Reader::Read(nested(options.limits.maxDepth + 1), options).Ok());
    auto deep = Reader::Read(nested(options.limits.maxDepth + 2), options);
    ASSERT_FALSE(deep.Ok());
    EXPECT_NE(deep.Reason().find("nested deeper than 64"), std::string::npos) << deep.Reason();
    // At this depth unchecked recursion could exhaust the stack, so the refusal has to come on the
    // way down.
    EXPECT_FALSE(Reader::Read(nested(100000)).Ok());

    // The element budget counts null runs and spans the whole stream.
    options.limits.maxElements = 1000;
    Bytes two;
    // Each array has 600 elements, below 1000 alone, but together they need 1200. The limit is
    // inclusive: 1200 passes.
    two.Header(1).U8(16).I32(1).I32(600).U8(14).I32(600).U8(16).I32(2).I32(600).U8(14).I32(600).End();
    auto many = Reader::Read(two.data, options);
    ASSERT_FALSE(many.Ok());
    EXPECT_NE(many.Reason().find("beyond the limit of 1000"), std::string::npos) << many.Reason();
    options.limits.maxElements = 1200;
    EXPECT_TRUE(Reader::Read(two.data, options).Ok());

    // Short ClassWithId records repeating a class with long names.
    Bytes repeated;
    std::string longName(1000, 'n');
    repeated.Header(1).U8(4).I32(1).Str("C").I32(1).Str(longName).U8(0).U8(2).U8(1);
    // Each further object takes 10 bytes in the stream but stands for another 1000 bytes of names;
    // 100 objects make about 100000, twice the limit set below.
    for (int i = 2; i <= 100; ++i) repeated.U8(1).I32(i).I32(1).U8(1);
    repeated.End();
    EXPECT_TRUE(Reader::Read(repeated.data, options).Ok());
    options.limits.maxNameBytes = 50000;
    auto names = Reader::Read(repeated.data, options);
    ASSERT_FALSE(names.Ok());
    EXPECT_NE(names.Reason().find("names pass the limit of 50000 bytes"), std::string::npos) << names.Reason();

    // The same stream passed above under the current element limit, so the refusal is due to size
    // alone: 46 bytes against a limit of 45.
    options.limits.maxInputBytes = two.data.size() - 1;
    auto big = Reader::Read(two.data, options);
    ASSERT_FALSE(big.Ok());
    EXPECT_NE(big.Reason().find("more than the"), std::string::npos) << big.Reason();
}

}  // namespace
