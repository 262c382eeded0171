/*
 * Builds object graphs by hand or reads fixtures, and checks what the writer makes of them: exact
 * bytes, a read-back graph, or a refusal with its reason. Documents are filled through Put, turned
 * into bytes by MustWrite and back into objects by MustRead. Writing gives objects new ids, so
 * checks after a round trip follow references or use the new numbers, not the ids the test chose.
 */
#include "Bytes.h"

#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace nrbf;

namespace {

std::vector<std::uint8_t> MustWrite(const Document& d) {
    // EXPECT, because gtest's ASSERT macros need a void function. A failure is recorded and the
    // caller goes on with an empty vector, so Value() is not called on a failed result.
    auto r = Writer::Write(d);
    EXPECT_TRUE(r.Ok()) << r.Reason();
    return r.Ok() ? r.Value() : std::vector<std::uint8_t>{};
}

Document MustRead(const std::vector<std::uint8_t>& bytes) {
    auto r = Reader::Read(bytes);
    EXPECT_TRUE(r.Ok()) << r.Reason();
    return r.Ok() ? r.Value() : Document{};
}

bool Contains(const std::vector<std::uint8_t>& hay, std::initializer_list<std::uint8_t> needle) {
    // Matches a contiguous run at whatever position, so a hit proves that the records adjoin but
    // not where they stand.
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// The map key and the object's own id come from one argument, so they cannot disagree. A second
// Put with the same id replaces the first object.
void Put(Document& d, std::int32_t id, ClassObject c) { d.objects[id] = Object{id, std::move(c)}; }
void Put(Document& d, std::int32_t id, ArrayObject a) { d.objects[id] = Object{id, std::move(a)}; }

// The declared type is Leaf whatever the id leads to, and nothing checks here that the target
// exists; the dangling reference case relies on that.
Member Ref(const char* name, std::int32_t id) { return Member{name, MemberType::Class("Leaf", "L"), Value::Ref(id)}; }

ClassObject Leaf(std::int32_t v) {
    return ClassObject{"Leaf", "L", {Member{"v", MemberType::Primitive(PrimitiveType::Int32), Primitive::Int32(v)}}};
}

TEST(Writer, NumbersObjectsAsTheFormattersCounterDoes) {
    // Ids in the document are arbitrary; only which values name the same object counts.
    Document d;
    d.rootId = 100;
    Put(d, 100, ClassObject{"Root", "L", {Ref("a", 7), Ref("b", 7), Ref("c", 8), Ref("d", 7), Ref("e", 9)}});
    Put(d, 7, Leaf(70));
    Put(d, 8, Leaf(80));
    Put(d, 9, Leaf(90));
    std::vector<std::uint8_t> bytes = MustWrite(d);

    // Root 1, library 2, then: 7 -> 3; 7 again right after -> 3, counter unmoved; 8 -> 4;
    // 7 once more -> 3, but the counter moves on (5 is used up); 9 -> 6.
    Document back = MustRead(bytes);
    EXPECT_EQ(back.rootId, 1);
    const ClassObject* root = back.Root()->AsClass();
    ASSERT_NE(root, nullptr);
    std::vector<std::int32_t> refs;
    for (const Member& m : root->members) refs.push_back(m.value.RefId());
    EXPECT_EQ(refs, (std::vector<std::int32_t>{3, 3, 4, 3, 6}));
    std::vector<std::int32_t> ids;
    for (const auto& [id, o] : back.objects) ids.push_back(id);
    // 2 is missing because the library took it. The comparison also needs objects to iterate in
    // ascending id order, as nothing sorts the list here.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 3, 4, 6}));
    // The last leaf was 9 in the document; its value shows that the new number 6 landed on the
    // right object.
    EXPECT_EQ(back.Find(6)->AsClass()->members[0].value.AsPrimitive().AsInt32(), 90);

    EXPECT_TRUE(Contains(bytes, {0x0c, 2, 0, 0, 0, 1, 'L', 0x05, 1, 0, 0, 0}));  // library right before the root
    EXPECT_TRUE(Contains(bytes, {0x05, 3, 0, 0, 0, 4, 'L', 'e', 'a', 'f'}));     // the first Leaf in full
    // After 0x01 come the object's own id 4, then 3, the id of the leaf whose layout is reused,
    // then the value 80, each as four little-endian bytes. No names or types are repeated.
    EXPECT_TRUE(Contains(bytes, {0x01, 4, 0, 0, 0, 3, 0, 0, 0, 80, 0, 0, 0}));   // later ones by metadata
    EXPECT_TRUE(Contains(bytes, {0x01, 6, 0, 0, 0, 3, 0, 0, 0, 90, 0, 0, 0}));
}

TEST(Writer, FoldsNullRunsAndWritesStringsInline) {
    Document d;
    d.rootId = 1;
    ArrayObject a;
    a.elementType = MemberType::Of(BinaryType::Object);
    auto refTo = [](std::int32_t id) { return Value::Ref(id); };
    // s, null, s, 2 nulls, s, 255 nulls, s, 256 nulls, s, 300 nulls
    for (std::size_t run : {1, 2, 255, 256, 300}) {
        a.elements.push_back(refTo(2));
        // The elements that resize adds are default Values, which are nulls.
        a.elements.resize(a.elements.size() + run);
    }
    // 5 references and 1 + 2 + 255 + 256 + 300 = 814 nulls make 819, the length expected in the
    // header bytes. It must be taken before the array is moved into the document.
    a.lengths = {static_cast<std::int32_t>(a.elements.size())};
    Put(d, 1, std::move(a));
    d.objects[2] = Object{2, StringObject{"s"}};
    std::vector<std::uint8_t> bytes = MustWrite(d);

    Bytes want;
    want.Header(1).U8(16).I32(1).I32(819);
    // The string stands in full at its first use and keeps id 2; later uses are a 9 and that id. A
    // lone null is a single byte 10 without a count.
    want.U8(6).I32(2).Str("s").U8(10);
    want.U8(9).I32(2).U8(13).U8(2);
    // 255 is the longest run whose count fits one byte; from 256 on, the record is 14 with a
    // four-byte count.
    want.U8(9).I32(2).U8(13).U8(255);
    want.U8(9).I32(2).U8(14).I32(256);
    want.U8(9).I32(2).U8(14).I32(300);
    want.End();
    EXPECT_EQ(bytes, want.data);
}

TEST(Writer, LaysOutWhatItReadsAsTheFormatterDoes) {
    // Every fixture came from the formatter: reading and writing it again gives its bytes.
    for (const std::string& name : FixtureNames()) {
        std::vector<std::uint8_t> bytes = FixtureBytes(name);
        // Comparing bytes rather than documents also catches a changed id, record kind or null run
        // that would still read back as the same graph.
        EXPECT_EQ(MustWrite(MustRead(bytes)), bytes) << name;
    }
}

TEST(Writer, EveryRecordKindSurvivesARoundTrip) {
    // A graph with shared objects, a cycle, strings, boxed values, a matrix with offsets.
    Document d;
    // A negative root id, to show that ids in the document need not be positive or in order.
    d.rootId = -3;
    ArrayObject grid;
    grid.shape = ArrayShape::RectangularOffset;
    grid.lengths = {2, 2};
    grid.lowerBounds = {1, 5};
    grid.elementType = MemberType::Primitive(PrimitiveType::Int16);
    // Four elements for lengths 2 x 2; the lower bounds shift the indices and do not change the
    // count.
    for (int i = 0; i < 4; ++i)
        grid.elements.emplace_back(Primitive{PrimitiveType::Int16, static_cast<std::uint64_t>(i), {}});
    Put(d, 10, std::move(grid));
    ArrayObject names;
    names.lengths = {3};
    names.elementType = MemberType::Of(BinaryType::String);
    // Both ends name the same string with a null between, so sharing and a gap are tested in one
    // array.
    names.elements = {Value::Ref(11), Value(), Value::Ref(11)};
    Put(d, 12, std::move(names));
    d.objects[11] = Object{11, StringObject{"n\xc3\xa4me"}};
    Put(d, -3,
        ClassObject{
            "Root",
            "",
            {
                Member{"grid", MemberType::Of(BinaryType::Object), Value::Ref(10)},
                Member{"names", MemberType::Of(BinaryType::StringArray), Value::Ref(12)},
                Member{"self", MemberType::SystemClass("Root"), Value::Ref(-3)},
                Member{"boxed", MemberType::Of(BinaryType::Object), Value(Primitive{PrimitiveType::Decimal, 0, "1.5"})},
                Member{"ch", MemberType::Primitive(PrimitiveType::Char),
                       Value(Primitive{PrimitiveType::Char, 0, "\xe2\x82\xac"})},
                Member{"none", MemberType::Of(BinaryType::Object), Value()},
            }});
    std::vector<std::uint8_t> once = MustWrite(d);
    Document back = MustRead(once);
    EXPECT_EQ(MustWrite(back), once);  // the layout is a fixed point
    const ClassObject* root = back.Root()->AsClass();
    ASSERT_NE(root, nullptr);
    // The root has been renumbered from -3, so the cycle is checked against the id it has now.
    EXPECT_EQ(root->Find("self")->value, Value::Ref(back.rootId));
    EXPECT_EQ(root->Find("boxed")->value.AsPrimitive().text, "1.5");
    EXPECT_EQ(root->Find("ch")->value.AsPrimitive().text, "\xe2\x82\xac");
    EXPECT_TRUE(root->Find("none")->value.IsNull());
    const ArrayObject* g = back.Deref(root->Find("grid")->value)->AsArray();
    EXPECT_EQ(g->shape, ArrayShape::RectangularOffset);
    EXPECT_EQ(g->lowerBounds, (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(g->elements[3].AsPrimitive().bits, 3u);
    const ArrayObject* n = back.Deref(root->Find("names")->value)->AsArray();
    // Equal values here mean equal reference ids: the string is still one shared object, not two
    // copies.
    EXPECT_EQ(n->elements[0], n->elements[2]);
    EXPECT_EQ(back.Deref(n->elements[0])->AsString()->value, "n\xc3\xa4me");
}

TEST(Writer, RefusesDocumentsThatDoNotHoldTogether) {
    struct Case {
        const char* name;
        Document doc;
        const char* reason;
    };
    std::vector<Case> cases;
    {
        Document d;
        d.rootId = 4;
        cases.push_back({"no root", d, "root object 4"});
    }
    {
        Document d;
        // Only object 1 is put in, so the member's reference to 2 leads nowhere.
        Put(d, 1, ClassObject{"C", "", {Ref("m", 2)}});
        cases.push_back({"dangling reference", d, "reference to object 2"});
    }
    {
        Document d;
        Put(d, 1, ClassObject{"C", "", {Member{"m", MemberType::Primitive(PrimitiveType::Int32), Value()}}});
        cases.push_back({"primitive member without a primitive", d, "holds no primitive"});
    }
    {
        Document d;
        Put(d, 1,
            ClassObject{"C", "", {Member{"m", MemberType::Primitive(PrimitiveType::Int32), Primitive::Boolean(true)}}});
        // The reason names the type found first and the declared one second: Boolean is 1, Int32
        // is 8.
        cases.push_back({"primitive of another type", d, "type 1 stands where type 8"});
    }
    {
        Document d;
        ArrayObject a;
        // Three elements are promised and one is given.
        a.lengths = {3};
        a.elementType = MemberType::Primitive(PrimitiveType::Int32);
        a.elements = {Primitive::Int32(1)};
        Put(d, 1, std::move(a));
        cases.push_back({"lengths and elements disagree", d, "lengths do not match"});
    }
    for (const Case& c : cases) {
        auto r = Writer::Write(c.doc);
        ASSERT_FALSE(r.Ok()) << c.name;
        // Only a fragment has to match, so the text around it may change; the ids and type numbers
        // in it may not.
        EXPECT_NE(r.Reason().find(c.reason), std::string::npos) << c.name << " -> " << r.Reason();
    }
}

}  // namespace
