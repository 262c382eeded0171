/*
 * Runs records through PrefsSerializer and an in-memory store, checking the stored text as well as
 * what comes back. Load has three outcomes here: a record, success without a record, or an error.
 * The later tests put text into the store directly, so Load meets entries that Save did not write,
 * and they read the captured log for what the result alone does not tell.
 */
#include "SaveDataFiles.h"

#include "gameflow/DataSaveCodec.h"
#include "gameflow/PrefsSerializer.h"
#include "platform/engine/Log.h"
#include "platform/store/memory/MemoryStore.h"

#include <gtest/gtest.h>

namespace {

TEST(PrefsSerializer, StoresTheRecordAsBase64TextAndLoadsItBack) {
    MemoryStore store;
    PrefsSerializer::Save(store, "progress", DataSave{});
    EXPECT_EQ(store.GetString("progress"), ReadFile(FixtureDir() + "fresh.b64"));

    DataSave d;
    d.score = 77;
    d.blocksCurrent.Add(BlockData(3, 4));
    // Same key as the first save, so getting d back also shows that the earlier text was replaced.
    PrefsSerializer::Save(store, "progress", d);
    auto back = PrefsSerializer::Load(store, "progress");
    ASSERT_TRUE(back.Ok()) << back.Reason();
    ASSERT_TRUE(back->has_value());
    // The first dereference opens the Result, the second the optional inside it.
    EXPECT_EQ(**back, d);
}

TEST(PrefsSerializer, AMissingOrEmptyEntryIsNoRecord) {
    MemoryStore store;
    auto missing = PrefsSerializer::Load(store, "progress");
    ASSERT_TRUE(missing.Ok());
    EXPECT_FALSE(missing->has_value());
    store.SetString("progress", "");
    auto empty = PrefsSerializer::Load(store, "progress");
    ASSERT_TRUE(empty.Ok());
    EXPECT_FALSE(empty->has_value());
    store.SetInt("progress", 5);  // an entry of another type reads as the empty default
    EXPECT_FALSE(PrefsSerializer::Load(store, "progress")->has_value());
}

TEST(PrefsSerializer, ADamagedEntryIsAnErrorAndStaysInTheStore) {
    MemoryStore store;
    LogCapture log;
    std::string fresh = ReadFile(FixtureDir() + "fresh.b64");
    // The first text fails in Base64 decoding. The second loses two whole groups of four
    // characters, so it still decodes but yields a record cut short by a few bytes.
    for (const std::string& damaged : {std::string("AAAA%%%%"), fresh.substr(0, fresh.size() - 8)}) {
        store.SetString("progress", damaged);
        auto r = PrefsSerializer::Load(store, "progress");
        EXPECT_FALSE(r.Ok()) << damaged;
        EXPECT_EQ(store.GetString("progress"), damaged);
    }
    // One error for each damaged text.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"progress\" cannot be read: bad Base64 character '%'"));
}

TEST(PrefsSerializer, WhatTheMappingMadeUpIsLogged) {
    MemoryStore store;
    store.SetString("progress", ReadFile(ExtraRecordDir() + "null-lists.b64"));
    LogCapture log;
    auto r = PrefsSerializer::Load(store, "progress");
    ASSERT_TRUE(r.Ok()) << r.Reason();
    ASSERT_TRUE(r->has_value());
    EXPECT_EQ((*r)->blocksCurrent.Count(), 1);
    // Null lists do not fail the load; they show up only as warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "member idFigures is null; it reads as an empty list"));
}

}  // namespace
