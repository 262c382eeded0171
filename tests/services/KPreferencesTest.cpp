// The player's settings: defaults, the stored-integer rules of the switches, writing on
// change, and loading once per engine run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "services/KPreferences.h"

namespace {

// Runs `body` in an engine run on `store`.
template <class F> void InRun(KeyValueStore& store, F body) {
    // A new engine for each call makes each call a fresh start of the program, which is how the
    // tests below play a restart. The store belongs to the caller and outlives the engine, so it
    // can be inspected afterwards.
    Engine engine{EngineOptions{1}};
    Host::Get().store = &store;
    body();
}

// A missing key records a failure and returns String, a type no caller here expects, so the
// caller's own comparison fails as well.
StoreType TypeOf(const KeyValueStore& store, const std::string& key) {
    for (const StoreEntry& e : store.Entries())
        if (e.key == key) return e.type;
    ADD_FAILURE() << key << " is not stored";
    return StoreType::String;
}

TEST(KPreferences, AFirstStartHasTheDefaultsAndStoresThem) {
    MemoryStore store;
    InRun(store, [&] {
        EXPECT_TRUE(KPreferences::soundEnabled().Value());
        EXPECT_TRUE(KPreferences::musicEnabled().Value());
        EXPECT_TRUE(KPreferences::vibrationEnabled().Value());
        EXPECT_EQ(KPreferences::mainValue().Value(), 0.0f);
        EXPECT_EQ(KPreferences::choose().Value(), 0);
    });
    EXPECT_EQ(store.Entries().size(), 5u);
    for (const char* key : {"SoundEnabled", "MusicEnabled", "VibrationEnabled"}) {
        EXPECT_EQ(TypeOf(store, key), StoreType::Int) << key;
        // The fallback of -9 is a value no switch is stored as, so a missing key cannot pass for a
        // stored one.
        EXPECT_EQ(store.GetInt(key, -9), 1) << key;
    }
    EXPECT_EQ(TypeOf(store, "MainValue"), StoreType::Float);
    EXPECT_EQ(TypeOf(store, "Choose"), StoreType::Int);
    EXPECT_EQ(store.GetInt("Choose", -9), 0);
}

TEST(KPreferences, StoredSwitchesReadPositiveAsOnAndAreRewrittenAsZeroOrOne) {
    struct Case {
        std::int32_t stored;
        // Covers both sides of the boundary between 0 and 1 and the lowest integer. A stored 5
        // reads as on and is written back as 1, and -1 reads as off and is written back as 0.
        bool on;
    } cases[] = {{5, true}, {1, true}, {0, false}, {-1, false}, {INT32_MIN, false}};
    for (const Case& c : cases) {
        MemoryStore store;
        store.SetInt("SoundEnabled", c.stored);
        store.SetInt("MusicEnabled", c.stored);
        InRun(store, [&] {
            EXPECT_EQ(KPreferences::soundEnabled().Value(), c.on) << c.stored;
            EXPECT_EQ(KPreferences::musicEnabled().Value(), c.on) << c.stored;
        });
        EXPECT_EQ(store.GetInt("SoundEnabled", -9), c.on ? 1 : 0) << c.stored;
        EXPECT_EQ(store.GetInt("MusicEnabled", -9), c.on ? 1 : 0) << c.stored;
    }
    // A key holding another type reads as missing: on, and stored as an integer from then.
    MemoryStore store;
    // The text would mean off if it were parsed, so reading on proves that the type decides and
    // not the content.
    store.SetString("VibrationEnabled", "0");
    store.SetString("Choose", "7");
    InRun(store, [&] {
        EXPECT_TRUE(KPreferences::vibrationEnabled().Value());
        EXPECT_EQ(KPreferences::choose().Value(), 0);
    });
    EXPECT_EQ(TypeOf(store, "VibrationEnabled"), StoreType::Int);
    EXPECT_EQ(store.GetInt("VibrationEnabled", -9), 1);
}

TEST(KPreferences, AChangeIsWrittenAtOnceAndAnEqualValueNeither) {
    MemoryStore store;
    InRun(store, [&] {
        int heard = 0;
        // Subscribing delivers the current value straight away, so the counter starts at 1 and a
        // real change brings it to 2.
        rx::Subscription s = KPreferences::vibrationEnabled().Subscribe([&](const bool&) { ++heard; });
        EXPECT_EQ(heard, 1) << "the current value at once";

        KPreferences::vibrationEnabled().SetValue(false);
        EXPECT_EQ(store.GetInt("VibrationEnabled", -9), 0);
        EXPECT_EQ(heard, 2);

        // Written past the preferences, which still hold false. Setting false again must leave
        // this 7 alone, as any write would turn it into 0.
        store.SetInt("VibrationEnabled", 7);  // so that a write would show
        KPreferences::vibrationEnabled().SetValue(false);
        EXPECT_EQ(heard, 2);
        EXPECT_EQ(store.GetInt("VibrationEnabled", -9), 7);

        KPreferences::mainValue().SetValue(0.75f);
        // A negative number is stored as it is: this setting has no on-or-off rule applied to it.
        KPreferences::choose().SetValue(-3);
        EXPECT_EQ(store.GetFloat("MainValue", -9.0f), 0.75f);
        EXPECT_EQ(store.GetInt("Choose", -9), -3);

        // Loaded once per run: clearing the store does not reload the values.
        store.DeleteAll();
        // False differs from the default of true, so a reload from the emptied store would show
        // here. The next check proves that reading does not write the key back either.
        EXPECT_FALSE(KPreferences::vibrationEnabled().Value());
        EXPECT_FALSE(store.HasKey("VibrationEnabled"));
    });
}

TEST(KPreferences, SettingsOutliveARestartOnTheSqliteStore) {
    // The process id keeps test processes running at the same time out of each other's folder, and
    // removing the folder first clears what an earlier process with the same id left.
    const auto dir = std::filesystem::path(testing::TempDir()) / ("mb-kpreferences-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "store.sqlite";
    {
        auto store = OpenSqliteStore(path);
        // Without a store that persists, the second half would have nothing to read back, so the
        // test stops here.
        ASSERT_TRUE(store->IsPersistent());
        InRun(*store, [] {
            KPreferences::musicEnabled().SetValue(false);
            KPreferences::mainValue().SetValue(0.25f);
            KPreferences::choose().SetValue(3);
        });
    }
    {
        // The first store went out of scope with its block, so these values come from the file and
        // not from an object still in memory.
        auto store = OpenSqliteStore(path);
        InRun(*store, [] {
            // Never changed in the first run, so it still has its default, next to three values
            // that differ from theirs.
            EXPECT_TRUE(KPreferences::soundEnabled().Value());
            EXPECT_FALSE(KPreferences::musicEnabled().Value());
            EXPECT_EQ(KPreferences::mainValue().Value(), 0.25f);
            EXPECT_EQ(KPreferences::choose().Value(), 3);
        });
    }
    // Each run loads its own values: a run on another store starts from that store.
    MemoryStore empty;
    // Music was off in the run just before, so reading on here shows that nothing is carried over
    // between engines in the same process.
    InRun(empty, [] { EXPECT_TRUE(KPreferences::musicEnabled().Value()); });
    std::filesystem::remove_all(dir);
}

}  // namespace
