// The record's one JSON mapping in its two forms: what only other writers store is refused
// in the record form (what mirabloc-save encodes) and read in the formatter form the way
// our reader maps such a stored record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

#include "save/RecordJson.h"

using nlohmann::json;

namespace {

std::vector<BlockData> Blocks(std::initializer_list<std::pair<int, int>> xy) {
    std::vector<BlockData> v;
    for (auto [x, y] : xy) v.emplace_back(x, y);
    return v;
}

// Each case goes through both forms: the record form must refuse it with a reason containing the
// given text, and the formatter form must accept it and pass the case's own check. A case that
// both forms accept does not belong in this table.
TEST(RecordJson, WhatOnlyOtherWritersStoreNeedsTheFormatterForm) {
    struct Case {
        const char* name;
        const char* json;
        const char* refusal;  // what the record form says
        std::function<void(const JsonRecord&)> check;
    } cases[] = {
        {"records without member types", R"({"typeFormat": "TypesWhenNeeded"})", "unknown key \"typeFormat\"",
         [](const JsonRecord& r) { EXPECT_TRUE(r.untyped); }},
        {"stale slots and a null block",
         R"({"blocksCurrent": {"capacity": 4, "_version": 7, "items": [[1, 2], null, [3, 4]], "tail": [[9, 9]]}})",
         "has the key \"tail\"",
         [](const JsonRecord& r) {
             // The null among the items is dropped and the stale block (9, 9) from the tail is not
             // returned, while capacity and version are kept as given. The capacity of 4 is the
             // three items, null included, plus the one tail slot.
             EXPECT_EQ(r.record.blocksCurrent.Items(), Blocks({{1, 2}, {3, 4}}));
             EXPECT_EQ(r.record.blocksCurrent.Capacity(), 4);
             EXPECT_EQ(r.record.blocksCurrent.Version(), 7);
         }},
        {"a null block in a plain array", R"({"blocksCurrent": [[1, 2], null]})", "blocksCurrent[1] must be",
         [](const JsonRecord& r) {
             EXPECT_EQ(r.record.blocksCurrent.Items(), Blocks({{1, 2}}));
             EXPECT_EQ(r.record.blocksCurrent.Capacity(), 4) << "the null takes its slot";
             // A plain array states no version. The 2 expected here matches its two entries, null
             // included, not the one block that is left.
             EXPECT_EQ(r.record.blocksCurrent.Version(), 2);
         }},
        {"one list for both members", R"({"blocksCurrent": [[1, 2]], "blocksPrevious": {"sameAs": "blocksCurrent"}})",
         "has the key \"sameAs\"",
         [](const JsonRecord& r) { EXPECT_EQ(r.record.blocksPrevious, r.record.blocksCurrent); }},
        {"a shared block",
         R"({"blocksCurrent": [[1, 2]], "blocksPrevious": [{"posX": 1, "posY": 2, "sameAs": "blocksCurrent[0]"}]})",
         "unknown key \"sameAs\"",
         [](const JsonRecord& r) {
             // Only the coordinates are compared, so this shows that the reference is accepted and
             // not that the two lists share one block.
             EXPECT_EQ(r.record.blocksPrevious.Items(), Blocks({{1, 2}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json j = json::parse(c.json);
        // Without a second argument FromJson uses the strict record form.
        auto strict = RecordJson::FromJson(j);
        ASSERT_FALSE(strict.Ok());
        EXPECT_NE(strict.Reason().find(c.refusal), std::string::npos) << strict.Reason();
        auto read = RecordJson::FromJson(j, RecordJson::Form::Formatter);
        // This has to stop the test on failure, because the check below needs the value that was
        // read.
        ASSERT_TRUE(read.Ok()) << read.Reason();
        c.check(read.Value());
    }
    // The formatter form is wider but not lenient: a known key with an unknown value is still
    // refused.
    EXPECT_FALSE(RecordJson::FromJson(json::parse(R"({"typeFormat": "Sometimes"})"), RecordJson::Form::Formatter).Ok());
    // A reference must also name a suitable list; blocksPrevious may point to blocksCurrent, as
    // above, but not to idFigures.
    EXPECT_FALSE(
        RecordJson::FromJson(json::parse(R"({"blocksPrevious": {"sameAs": "idFigures"}})"), RecordJson::Form::Formatter)
            .Ok());
}

}  // namespace
