// The promises of the store seam, checked on every backend. Each test reopens the store
// before it reads back, so on the file backend everything here also survives a restart.
#include "StoreTestSupport.h"

#include "platform/engine/Log.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs one set of tests against a memory store and an SQLite file store, so that code written for
// KeyValueStore can rely on the same behaviour from both. Each backend class hides how its store
// is made and reopened, and the typed fixture owns one backend per test. A typical test writes
// through Store(), calls Reopen() and reads back through a fresh Store() call, because a reference
// taken earlier may point to a store that was closed. The later tests cover groups of writes,
// comparing whole stores as text.
class MemoryBackend {
public:
    KeyValueStore& Store() { return store_; }
    // Nothing to do: a memory store has no file to come back from, so the tests go on with the
    // same object.
    void Reopen() {}
    bool Persistent() const { return false; }

private:
    MemoryStore store_;
};

// Keeps the store in a folder of its own, so each test starts from a new file. Reopen() replaces
// the store object, which makes references from an earlier Store() call invalid.
class SqliteBackend {
public:
    SqliteBackend() : store_(OpenSqliteStore(File())) {}
    KeyValueStore& Store() { return *store_; }
    void Reopen() {
        // Close first. Assigning alone would open the new store before destroying the old one, and
        // two would hold the file at once.
        store_.reset();
        store_ = OpenSqliteStore(File());
    }
    bool Persistent() const { return true; }

private:
    std::filesystem::path File() const { return folder_.Path() / "store.db"; }

    // Must stay above `store_`: the constructor asks for its path while building the store, and as
    // members are destroyed in reverse, the store closes before its folder goes.
    TempFolder folder_;
    std::unique_ptr<KeyValueStore> store_;
};

template <class Backend> class StoreContract : public ::testing::Test {
protected:
    // Runs after each test body, so every test also checks that nothing it did was logged as an
    // error, including deletes of missing keys and groups that fail.
    void TearDown() override {
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a healthy store logs no error";
        EXPECT_EQ(backend.Store().IsPersistent(), backend.Persistent());
    }
    KeyValueStore& Store() { return backend.Store(); }

    // Declared before `backend` so that it exists when the store opens and outlives its closing.
    LogCapture log;
    Backend backend;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
class BackendNames {
public:
    // Any type other than MemoryBackend is named "Sqlite", so a third backend needs its own case
    // here to keep the test names apart.
    template <class T> static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(StoreContract, Backends, BackendNames);

// Takes the size because building a string from the pointer alone would stop at the first NUL.
std::string Bytes(const char* data, std::size_t size) { return std::string(data, size); }

// Compares the bytes because == calls 0.0f and -0.0f equal and would miss a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TYPED_TEST(StoreContract, ValuesOfEveryTypeComeBackExactly) {
    const std::vector<std::int32_t> ints = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       1.5f,
                                       -3.25e-7f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // Strings that tend to be damaged on the way: empty, multi-byte, with a NUL after three of its
    // 10 bytes, not valid UTF-8, and one of 102,403 bytes.
    const std::vector<std::string> strings = {"",
                                              "plain",
                                              "Mirabloc Головоломка — рекорд: 1 234",
                                              "emoji \xF0\x9F\x8E\xB2 and tab\t and\nnewline",
                                              Bytes("nul\0inside", 10),
                                              "\xFF\xFE not UTF-8",
                                              std::string(100 * 1024, 'x').append("end")};
    for (std::size_t i = 0; i < ints.size(); ++i) this->Store().SetInt(Name("i", i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) this->Store().SetFloat(Name("f", i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) this->Store().SetString(Name("s", i), strings[i]);
    this->backend.Reopen();

    // The fallback 42 is not among the stored numbers, so a lost entry cannot pass for a stored
    // one.
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(this->Store().GetInt(Name("i", i), 42), ints[i]) << i;
    for (std::size_t i = 0; i < floats.size(); ++i) {
        float back = this->Store().GetFloat(Name("f", i), 42.0f);
        // NaN is not equal to itself, and its exact bits are not part of the promise, so only
        // being NaN is checked.
        if (std::isnan(floats[i]))
            EXPECT_TRUE(std::isnan(back));
        else
            EXPECT_TRUE(SameBits(back, floats[i])) << i << ": " << back;
    }
    for (std::size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(this->Store().GetString(Name("s", i), "default"), strings[i]) << i;
}

TYPED_TEST(StoreContract, KeysAreKeptByteForByteWhateverTheyContain) {
    // Quotes, SQL text and wildcards would change a statement or a match if a key were pasted into
    // it instead of passed as plain data. The empty key is a valid key too.
    const std::vector<std::string> keys = {"",
                                           "'",
                                           "\"",
                                           "x'); DROP TABLE entries; --",
                                           "\" OR 1=1 --",
                                           "%_*?[]\\",
                                           "ключ записи",
                                           "timer_gift",
                                           Bytes("a\0b", 3),
                                           std::string(2000, 'k')};
    // Values start at 100 and differ for each key, so neither the default 0 nor another key's
    // value can pass as the right answer.
    for (std::size_t i = 0; i < keys.size(); ++i) this->Store().SetInt(keys[i], static_cast<int>(i) + 100);
    this->backend.Reopen();

    // An equal count shows that no two keys were merged into one entry.
    ASSERT_EQ(this->Store().Entries().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(this->Store().HasKey(keys[i])) << i;
        EXPECT_EQ(this->Store().GetInt(keys[i]), static_cast<int>(i) + 100) << i;
    }
    EXPECT_FALSE(this->Store().HasKey("a")) << "a key is not cut at a NUL";
}

TYPED_TEST(StoreContract, ReadsFallBackToTheDefaultForMissingKeysAndOtherTypes) {
    KeyValueStore& store = this->Store();
    EXPECT_FALSE(store.HasKey("count_launch"));
    // With no fallback given, a missing number reads as 0, and a missing string as an empty one.
    EXPECT_EQ(store.GetInt("count_launch"), 0);
    EXPECT_EQ(store.GetInt("count_launch", 7), 7);
    EXPECT_EQ(store.GetFloat("MainValue", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("data", "none"), "none");
    EXPECT_EQ(store.GetString("data"), "");

    store.SetInt("SoundEnabled", 0);
    store.SetFloat("timer_gift", 12.5f);
    store.SetString("last_timer", "123.5");
    this->backend.Reopen();
    KeyValueStore& again = this->Store();

    EXPECT_TRUE(again.HasKey("SoundEnabled"));
    EXPECT_EQ(again.GetInt("SoundEnabled", 1), 0) << "a stored 0 is not the default";
    // The stored int 0 is not converted to 0.0f. A read as another type acts as if the key were
    // missing and gives the fallback.
    EXPECT_EQ(again.GetFloat("SoundEnabled", -1.0f), -1.0f);
    EXPECT_EQ(again.GetString("SoundEnabled", "d"), "d");
    EXPECT_EQ(again.GetInt("timer_gift", -1), -1);
    EXPECT_EQ(again.GetString("timer_gift", "d"), "d");
    // The text "123.5" looks like a number, but the type it was written with decides.
    EXPECT_EQ(again.GetInt("last_timer", -1), -1) << "no parsing of stored text";
    EXPECT_EQ(again.GetFloat("last_timer", -1.0f), -1.0f);
}

TYPED_TEST(StoreContract, AWriteOfAnotherTypeReplacesTheValue) {
    this->Store().SetInt("k", 5);
    this->Store().SetString("k", "five");
    this->Store().SetFloat("j", 1.0f);
    this->Store().SetInt("j", 9);
    // `j` goes from a float to an int and then to another int, covering both a change of type and
    // a plain overwrite.
    this->Store().SetInt("j", 10);
    this->backend.Reopen();

    KeyValueStore& store = this->Store();
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");
    EXPECT_EQ(store.GetFloat("j", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("j"), 10);
    std::vector<StoreEntry> entries = store.Entries();
    // Two keys, two entries: the earlier types must not leave entries of their own behind.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "j");
    EXPECT_EQ(entries[0].type, StoreType::Int);
    EXPECT_EQ(entries[1].key, "k");
    EXPECT_EQ(entries[1].type, StoreType::String);
}

TYPED_TEST(StoreContract, DeleteOneAndDeleteAll) {
    KeyValueStore& store = this->Store();
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetFloat("c", 3.0f);
    store.DeleteKey("b");
    // Deleting a key that does not exist is allowed and changes nothing.
    store.DeleteKey("missing");
    this->backend.Reopen();

    EXPECT_TRUE(this->Store().HasKey("a"));
    EXPECT_FALSE(this->Store().HasKey("b"));
    EXPECT_EQ(this->Store().GetString("b", "gone"), "gone");
    EXPECT_TRUE(this->Store().HasKey("c"));

    this->Store().DeleteAll();
    EXPECT_TRUE(this->Store().Entries().empty());
    this->Store().SetInt("policy_accept", 1);  // the store works on after a wipe
    this->backend.Reopen();
    EXPECT_FALSE(this->Store().HasKey("a"));
    EXPECT_FALSE(this->Store().HasKey("c"));
    EXPECT_EQ(this->Store().GetInt("policy_accept"), 1);
    // Only the write made after the wipe is left, so the wipe itself reached the file as well.
    EXPECT_EQ(this->Store().Entries().size(), 1u);
}

TYPED_TEST(StoreContract, EntriesListEveryKeyWithItsTypeAndValueInByteOrder) {
    KeyValueStore& store = this->Store();
    store.SetString("\xD1\x8F", "ya");  // Cyrillic sorts after ASCII by bytes
    store.SetFloat("MainValue", 0.25f);
    store.SetInt("Choose", -3);
    store.SetString("data", "QUJD");
    this->backend.Reopen();

    std::vector<StoreEntry> entries = this->Store().Entries();
    // Stops here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(entries.size(), 4u);
    // Written out of order on purpose. By bytes, 'C' (0x43) comes before 'M' (0x4D), then 'd'
    // (0x64), then 0xD1, so upper case goes ahead of lower case. Comparing signed chars would
    // wrongly put 0xD1 first.
    EXPECT_EQ(entries[0].key, "Choose");
    EXPECT_EQ(entries[0].type, StoreType::Int);
    EXPECT_EQ(entries[0].intValue, -3);
    EXPECT_EQ(entries[1].key, "MainValue");
    EXPECT_EQ(entries[1].type, StoreType::Float);
    EXPECT_EQ(entries[1].floatValue, 0.25f);
    EXPECT_EQ(entries[2].key, "data");
    EXPECT_EQ(entries[2].type, StoreType::String);
    EXPECT_EQ(entries[2].stringValue, "QUJD");
    EXPECT_EQ(entries[3].key, "\xD1\x8F");
    EXPECT_EQ(entries[3].stringValue, "ya");
}

// The entries as text, "key=type:value" a line, to compare whole stores.
std::string Dump(const KeyValueStore& store) {
    std::string out;
    // Relies on Entries() being sorted by key, which makes equal stores give equal text whatever
    // order they were written in.
    for (const StoreEntry& e : store.Entries()) {
        out += e.key + "=";
        switch (e.type) {
            case StoreType::Int: out += "i:" + std::to_string(e.intValue); break;
            // Prints six decimals, so 3.0f becomes "3.000000". Floats that differ by less than
            // that can look the same here.
            case StoreType::Float: out += "f:" + std::to_string(e.floatValue); break;
            case StoreType::String: out += "s:" + e.stringValue; break;
        }
        out += "\n";
    }
    return out;
}

// One entry of each type. The expected texts in the group tests are worked out from these three,
// so a change here means changing them too.
void FillBeforeTheGroup(KeyValueStore& store) {
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetFloat("c", 3.0f);
}

TYPED_TEST(StoreContract, AGroupsWritesLandTogetherAndReadsInsideSeeThem) {
    KeyValueStore& store = this->Store();
    FillBeforeTheGroup(store);
    // This callable returns nothing, which counts as success. One that may fail returns an
    // Expected<> instead.
    Expected<> landed = store.Group([&] {
        store.SetString("data", "the move's record");
        EXPECT_EQ(store.GetString("data"), "the move's record");
        store.SetString("a", "now a string");
        // Reads inside the group already see its writes: `a` is a string now, so reading it as an
        // int gives the fallback.
        EXPECT_EQ(store.GetInt("a", -1), -1);
        store.DeleteKey("b");
        EXPECT_FALSE(store.HasKey("b"));
        // An inner group that succeeds lands with the outer one.
        Expected<> inner = store.Group([&]() -> Expected<> {
            store.SetInt("lifetime", 7);
            // The inner group sees what the outer one has written but not yet landed.
            EXPECT_EQ(store.GetString("data"), "the move's record");
            // Empty braces mean success. They compile only because the lambda names its return
            // type.
            return {};
        });
        EXPECT_TRUE(inner.Ok()) << inner.Why();
        EXPECT_EQ(store.GetInt("lifetime"), 7);
    });
    ASSERT_TRUE(landed.Ok()) << landed.Why();
    // `b` was deleted, `a` changed its type, and `c` was never touched by the group. The lines are
    // in key order.
    const std::string after = "a=s:now a string\nc=f:3.000000\ndata=s:the move's record\nlifetime=i:7\n";
    EXPECT_EQ(Dump(store), after);
    this->backend.Reopen();
    EXPECT_EQ(Dump(this->Store()), after);
    this->Store().SetInt("after", 1);  // single writes go on as before after a group
    this->backend.Reopen();
    EXPECT_EQ(this->Store().GetInt("after"), 1);
}

TYPED_TEST(StoreContract, AFailingGroupLeavesTheStoreAsItWasAndSaysWhy) {
    // Each case writes in its own way, then gives up; nothing of it may stay.
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> writes;
    };
    // The cases differ in what has to be undone: a key that was not there, a type that changed, a
    // deleted entry, a wiped store, and writes of an inner group that had already succeeded.
    const std::vector<Case> cases = {
        {"a new key", [](KeyValueStore& s) { s.SetInt("new", 5); }},
        {"another type over a value", [](KeyValueStore& s) { s.SetString("a", "x"); }},
        {"the same key twice",
         [](KeyValueStore& s) {
             s.SetString("b", "three");
             // Undoing must go back to "two", the value before the group, and not to "three", the
             // value before this write.
             s.SetString("b", "four");
         }},
        {"a delete", [](KeyValueStore& s) { s.DeleteKey("c"); }},
        {"a wipe, then a write",
         [](KeyValueStore& s) {
             s.DeleteAll();
             // After the undo `a` must be 1 again, and the wiped `b` and `c` must be back with it.
             s.SetInt("a", 9);
         }},
        {"a succeeding inner group",
         [](KeyValueStore& s) { static_cast<void>(s.Group([&] { s.SetFloat("c", 8.0f); })); }},
    };
    KeyValueStore& store = this->Store();
    FillBeforeTheGroup(store);
    const std::string before = Dump(store);
    // All cases share one store, so each starts from what the previous undo left. The comparison
    // at the end of a round also guards the next one.
    for (const Case& c : cases) {
        Expected<> result = store.Group([&]() -> Expected<> {
            c.writes(store);
            return Failure("the move could not be resolved");
        });
        EXPECT_FALSE(result.Ok()) << c.name;
        // The reason given by the callable comes back to the caller unchanged.
        EXPECT_EQ(result.Why(), "the move could not be resolved") << c.name;
        EXPECT_EQ(Dump(store), before) << c.name;
    }
    // Reopening shows that the undone writes did not reach the file either.
    this->backend.Reopen();
    EXPECT_EQ(Dump(this->Store()), before);
}

TYPED_TEST(StoreContract, AFailingInnerGroupUndoesOnlyItsOwnWrites) {
    KeyValueStore& store = this->Store();
    FillBeforeTheGroup(store);
    Expected<> outer = store.Group([&] {
        // `a` goes from 1 to 2 here and to 3 in the inner group. The undo must stop at 2, since
        // going back to 1 would lose this outer write.
        store.SetInt("a", 2);
        Expected<> inner = store.Group([&]() -> Expected<> {
            store.SetInt("a", 3);
            store.DeleteKey("b");
            return Failure("inner gave up");
        });
        EXPECT_EQ(inner.Why(), "inner gave up");
        EXPECT_EQ(store.GetInt("a"), 2);
        EXPECT_EQ(store.GetString("b"), "two");
        // The outer group is still usable after the inner failure, and this write lands with it.
        store.SetInt("d", 4);
    });
    // The inner failure does not spread by itself. The outer group succeeds because its own
    // callable did not report one.
    ASSERT_TRUE(outer.Ok()) << outer.Why();
    const std::string after = "a=i:2\nb=s:two\nc=f:3.000000\nd=i:4\n";
    EXPECT_EQ(Dump(store), after);
    this->backend.Reopen();
    EXPECT_EQ(Dump(this->Store()), after);
}

}  // namespace
