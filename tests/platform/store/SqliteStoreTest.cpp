// What the file backend adds to the contract: it survives restarts, and no state of the
// file (read-only, damaged, refusing writes) loses the player's entries or stops the game.
#include "StoreTestSupport.h"

#include "platform/engine/Log.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

fs::path WithWal(const fs::path& path) { return fs::path(path.string() + "-wal"); }

// The log file's header, then frames of a 24-byte header and a page.
constexpr std::uintmax_t kLogHeader = 32;
constexpr std::uintmax_t kFrame = 24 + 4096;

// The store's time source in these tests: moved by hand, never by the wall clock.
struct SteppedClock {
    std::chrono::steady_clock::time_point now{};
    void Advance(std::chrono::milliseconds step) { now += step; }
};

class SqliteStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return folder.Path() / "store.db"; }
    std::unique_ptr<KeyValueStore> Open(const SqliteStoreOptions& options = {}) {
        return OpenSqliteStore(File(), options);
    }
    // A store file holding a few entries, closed again (its log folded in).
    void MakeStoreWithEntries() {
        auto store = Open();
        store->SetInt("count_launch", 6);
        store->SetFloat("timer_gift", 30.5f);
        store->SetString("data", "AAEAAAD/////AQAAAAAAAAAMAgAAAA==");
    }
    static void ExpectTheEntries(const KeyValueStore& store) {
        EXPECT_EQ(store.GetInt("count_launch"), 6);
        EXPECT_EQ(store.GetFloat("timer_gift"), 30.5f);
        EXPECT_EQ(store.GetString("data"), "AAEAAAD/////AQAAAAAAAAAMAgAAAA==");
    }

    TempFolder folder;
    LogCapture log;
};

TEST_F(SqliteStoreTest, AFolderThatCannotBeWrittenLeavesAWorkingStoreInMemory) {
    ObeyPermissions obey;
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (!FolderRefusesWrites(folder.Path())) GTEST_SKIP() << "cannot make a read-only folder here";

    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string()));
    store->SetInt("tutorial_show", 1);
    store->SetString("data", "record");
    store->Flush();
    EXPECT_EQ(store->GetInt("tutorial_show"), 1);
    EXPECT_EQ(store->GetString("data"), "record");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line at open, none per write";
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(SqliteStoreTest, AReadOnlyStoreIsReadAndLeftUntouched) {
    // Once with the folder writable, once with the folder read-only as well.
    for (bool folderReadOnly : {false, true}) {
        SCOPED_TRACE(folderReadOnly ? "read-only folder" : "writable folder");
        fs::permissions(folder.Path(), fs::perms::owner_all);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        MakeStoreWithEntries();
        const std::string before = ReadBytes(File());
        log.Clear();

        ObeyPermissions obey;
        fs::permissions(File(), fs::perms::owner_read);
        if (folderReadOnly) fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        if (!FileRefusesWrites(File()) || (folderReadOnly && !FolderRefusesWrites(folder.Path())))
            GTEST_SKIP() << "cannot make a read-only file or folder here";
        {
            auto store = Open();
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "read-only")) << log.Entries().at(0).text;
            ExpectTheEntries(*store);
            store->SetInt("count_launch", 7);
            store->DeleteKey("data");
            EXPECT_EQ(store->GetInt("count_launch"), 7);
            EXPECT_FALSE(store->HasKey("data"));
        }
        EXPECT_EQ(ReadBytes(File()), before);
        fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(folder.Path(), fs::perms::owner_all);
        auto again = Open();
        EXPECT_TRUE(again->IsPersistent());
        ExpectTheEntries(*again);
    }
}

// The file may be written but the folder may not: its log cannot be made beside it. The
// session starts from the player's entries (not from nothing) and keeps the file as it is.
TEST_F(SqliteStoreTest, AWritableStoreInAFolderThatCannotBeWrittenIsReadAndLeftUntouched) {
    MakeStoreWithEntries();
    const std::string before = ReadBytes(File());
    log.Clear();
    {
        ObeyPermissions obey;
        fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        if (!FolderRefusesWrites(folder.Path())) GTEST_SKIP() << "cannot make a read-only folder here";
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "starting from the entries it could read"));
        ExpectTheEntries(*store);
        store->SetInt("count_launch", 7);
        EXPECT_EQ(store->GetInt("count_launch"), 7);
        store.reset();
        EXPECT_EQ(ReadBytes(File()), before);
        EXPECT_FALSE(fs::exists(WithWal(File())));
    }
    fs::permissions(folder.Path(), fs::perms::owner_all);
    auto again = Open();
    EXPECT_TRUE(again->IsPersistent());
    ExpectTheEntries(*again);
}

// A file with its middle pages overwritten: the header still says "database", the check
// finds the damage.
std::string DamagedDatabase(const fs::path& scratch) {
    {
        auto store = OpenSqliteStore(scratch);
        for (int i = 0; i < 300; ++i) store->SetString(Name("key", i), std::string(200, 'v'));
    }
    std::string bytes = ReadBytes(scratch);
    for (std::size_t i = 3 * 4096; i < 6 * 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

// A sound database whose table has another shape: the schema text of a store with one
// column renamed (same length, so the file stays valid).
std::string ForeignDatabase(const fs::path& scratch) {
    { OpenSqliteStore(scratch)->SetInt("a", 1); }
    std::string bytes = ReadBytes(scratch);
    std::size_t at = bytes.find("value)");
    if (at != std::string::npos) bytes.replace(at, 6, "vaxue)");
    return bytes;
}

TEST_F(SqliteStoreTest, ADamagedFileIsSetAsideWithItsBytesAndAFreshStoreStarts) {
    const std::string garbage = std::string("this is not a store\n").append(5000, '\x5a');
    const std::string broken = DamagedDatabase(folder.Path() / "scratch.db");
    ASSERT_GT(broken.size(), 6u * 4096);
    const std::string foreign = ForeignDatabase(folder.Path() / "scratch2.db");
    ASSERT_NE(foreign.find("vaxue)"), std::string::npos);
    // An earlier set-aside copy is never overwritten: the next free number is taken.
    WriteBytes(folder.Path() / "store.db.damaged-1", "older copy");

    int next = 2;
    for (const std::string* bytes : {&garbage, &broken, &foreign}) {
        SCOPED_TRACE(next);
        WriteBytes(File(), *bytes);
        log.Clear();
        {
            auto store = Open();
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged"));
            // One line of the log, however many findings the integrity check lists.
            for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find('\n'), std::string::npos) << entry.text;
            EXPECT_TRUE(store->Entries().empty());
            store->SetInt("count_launch", 1);
        }
        const fs::path aside = folder.Path() / ("store.db.damaged-" + std::to_string(next));
        EXPECT_EQ(ReadBytes(aside), *bytes);
        auto again = Open();
        EXPECT_EQ(again->GetInt("count_launch"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        ++next;
        fs::remove(File());
    }
    EXPECT_EQ(ReadBytes(folder.Path() / "store.db.damaged-1"), "older copy");
}

TEST_F(SqliteStoreTest, AnyOtherDatabaseIsSetAsideAsFoundAndAFreshStoreStarts) {
    const std::string people = "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('ann');";
    struct Case {
        const char* what;
        std::string sql;
        bool pendingLog;
    } cases[] = {
        {"another program's database", people, false},
        {"another program's database with writes in its log", people, true},
        {"the game's table beside another",
         kGamesTable + "CREATE TABLE extra(x); INSERT INTO entries VALUES('k', 0, 1);", false},
        {"the game's table with an index of its own", kGamesTable + "CREATE INDEX by_type ON entries(type);", false},
        {"a table of the game's name and another shape",
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, vaxue);", false},
        {"the game's columns without their constraints", "CREATE TABLE entries(key TEXT, type INTEGER, value);", false},
        {"a view alone", "CREATE VIEW answer AS SELECT 42;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        MakeDatabase(File(), c.sql, c.pendingLog);
        const std::string original = ReadBytes(File());
        const std::string originalLog = c.pendingLog ? ReadBytes(WithWal(File())) : "";
        ASSERT_EQ(c.pendingLog, originalLog.size() > kLogHeader);
        log.Clear();
        {
            auto store = Open();
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "not a store of this game"));
            EXPECT_TRUE(store->Entries().empty());
            store->SetInt("count_launch", 1);
        }
        // Kept exactly as found, its log with it: nothing was added or switched first.
        const fs::path aside = folder.Path() / "store.db.damaged-1";
        EXPECT_EQ(ReadBytes(aside), original);
        if (c.pendingLog) { EXPECT_EQ(ReadBytes(WithWal(aside)), originalLog); }
        auto again = Open();
        EXPECT_EQ(again->GetInt("count_launch"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the fresh store is the game's own";
        EXPECT_FALSE(fs::exists(folder.Path() / "store.db.damaged-2"));
    }
}

TEST_F(SqliteStoreTest, TheGamesOwnFileAndANewEmptyOneAreKept) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int countLaunch;  // what the store holds afterwards; 0: nothing
    } cases[] = {
        {"an empty file", [this] { WriteBytes(File(), ""); }, 0},
        {"a database with no schema", [this] { MakeDatabase(File(), "PRAGMA user_version = 3;"); }, 0},
        {"the game's file", [this] { MakeStoreWithEntries(); }, 6},
        {"the game's table made by hand, without a log",
         [this] { MakeDatabase(File(), kGamesTable + "INSERT INTO entries VALUES('count_launch', 0, 9);"); }, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        c.make();
        log.Clear();
        {
            auto store = Open();
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_EQ(store->GetInt("count_launch"), c.countLaunch);
            store->SetString("data", "after");
        }
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
        EXPECT_FALSE(fs::exists(folder.Path() / "store.db.damaged-1"));
        auto again = Open();
        EXPECT_EQ(again->GetString("data"), "after");
        EXPECT_EQ(again->GetInt("count_launch"), c.countLaunch);
    }
}

TEST_F(SqliteStoreTest, AFailingWriteKeepsTheValueAndTheFileCatchesUpLater) {
    auto store = Open();
    store->SetInt("count_launch", 1);
    store->SetString("gone_later", "x");
    log.Clear();
    {
        RefuseFileWrites diskFull;
        store->SetString("data", std::string(8000, 'r'));
        store->SetInt("count_launch", 2);
        store->DeleteKey("gone_later");
        store->Flush();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->GetString("data"), std::string(8000, 'r'));
        EXPECT_EQ(store->GetInt("count_launch"), 2);
        EXPECT_FALSE(store->HasKey("gone_later"));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the outage is logged once";

    store->SetFloat("timer_gift", 3.0f);  // the first write after the outage catches up
    EXPECT_TRUE(store->IsPersistent());
    store.reset();
    auto again = Open();
    EXPECT_EQ(again->GetString("data"), std::string(8000, 'r'));
    EXPECT_EQ(again->GetInt("count_launch"), 2);
    EXPECT_FALSE(again->HasKey("gone_later"));
    EXPECT_EQ(again->GetFloat("timer_gift"), 3.0f);
}

TEST_F(SqliteStoreTest, EveryWriteIsCommittedWhenTheCallReturns) {
    // A copy of the files taken right after the call stands for a process killed there.
    auto store = Open();
    store->SetString("data", "after move 1");
    store->SetInt("rate_us", 5);
    const fs::path copy = folder.Path() / "copy.db";
    fs::copy_file(File(), copy);
    fs::copy_file(WithWal(File()), WithWal(copy));
    auto killed = OpenSqliteStore(copy);
    EXPECT_EQ(killed->GetString("data"), "after move 1");
    EXPECT_EQ(killed->GetInt("rate_us"), 5);
}

TEST_F(SqliteStoreTest, AGroupIsOneCommitMadeBeforeItReturns) {
    // Copies of the files stand for the process killed at that moment: inside the group
    // none of its writes is in the file, right after its return all of them are.
    auto store = Open();
    store->SetString("data", "after move 1");
    store->SetString("lifetime_stats", "1 move");
    const auto killedNow = [this](const std::string& name) {
        const fs::path copy = folder.Path() / name;
        fs::copy_file(File(), copy);
        if (fs::exists(WithWal(File()))) fs::copy_file(WithWal(File()), WithWal(copy));
        SqliteStoreOptions options;
        options.backgroundCheckpoint = false;
        return OpenSqliteStore(copy, options);
    };
    Expected<> landed = store->Group([&] {
        store->SetString("data", "after move 2");
        store->SetString("lifetime_stats", "2 moves");
        auto inside = killedNow("inside.db");
        EXPECT_EQ(inside->GetString("data"), "after move 1");
        EXPECT_EQ(inside->GetString("lifetime_stats"), "1 move");
    });
    ASSERT_TRUE(landed.Ok()) << landed.Why();
    auto after = killedNow("after.db");
    EXPECT_EQ(after->GetString("data"), "after move 2");
    EXPECT_EQ(after->GetString("lifetime_stats"), "2 moves");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SqliteStoreTest, AFileFailingInsideAGroupKeepsNoneOfItSaysWhyAndCatchesUpLater) {
    auto store = Open();
    store->SetString("data", "after move 1");
    store->SetInt("moves", 1);
    log.Clear();
    const std::string big(8000, 'r');
    Expected<> landed = [&] {
        RefuseFileWrites diskFull;  // through the group's end, where it commits
        return store->Group([&] {
            store->SetString("data", big);
            store->SetInt("moves", 2);
            store->Flush();  // done at the group's end
        });
    }();
    EXPECT_FALSE(landed.Ok());
    EXPECT_NE(landed.Why().find("kept for this session"), std::string::npos) << landed.Why();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the outage is logged once";
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->GetString("data") == big) << "the session keeps the values";
    EXPECT_EQ(store->GetInt("moves"), 2);
    {
        auto file = SqliteStore::OpenReadOnly(File());
        ASSERT_TRUE(file.Ok()) << file.Why();
        EXPECT_EQ((*file)->GetString("data"), "after move 1") << "the file keeps its state before the group";
        EXPECT_EQ((*file)->GetInt("moves"), 1);
    }
    // The next group, with the file writable again, writes the whole mirror.
    Expected<> next = store->Group([&] { store->SetInt("moves", 3); });
    EXPECT_TRUE(next.Ok()) << next.Why();
    EXPECT_TRUE(store->IsPersistent());
    store.reset();
    auto again = Open();
    EXPECT_TRUE(again->GetString("data") == big);
    EXPECT_EQ(again->GetInt("moves"), 3);
}

TEST_F(SqliteStoreTest, FlushFoldsTheLogIntoTheMainFile) {
    auto store = Open();
    store->SetString("data", "stored record");
    store->SetInt("policy_accept", 1);
    store->Flush();
    // Trimmed, then started over with one frame that changes nothing (so that the next
    // write appends instead of restarting the log).
    EXPECT_LE(fs::file_size(WithWal(File())), kLogHeader + kFrame) << "the log is trimmed";
    // The main file alone, without its log, now holds everything.
    const fs::path copy = folder.Path() / "copy.db";
    fs::copy_file(File(), copy);
    auto fromMainFile = OpenSqliteStore(copy);
    EXPECT_EQ(fromMainFile->GetString("data"), "stored record");
    EXPECT_EQ(fromMainFile->GetInt("policy_accept"), 1);
}

TEST_F(SqliteStoreTest, TheLogStaysBoundedWithoutAnyFlushOrIdleMoment) {
    // With the worker folding past checkpointPages, and with the writer's own bound alone.
    for (bool background : {true, false}) {
        SCOPED_TRACE(background ? "worker" : "writer only");
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        SqliteStoreOptions options;
        options.checkpointPages = 16;
        options.hardLimitPages = 64;
        options.backgroundCheckpoint = background;
        auto store = Open(options);
        const std::string record(1200, 'b');
        std::uintmax_t largest = 0;
        for (int i = 0; i < 3000; ++i) {
            store->SetString(Name("data", i % 50), record + std::to_string(i));
            largest = std::max(largest, fs::file_size(WithWal(File())));
        }
        // A commit adds a handful of frames.
        EXPECT_LE(largest, kLogHeader + (64u + 8u) * kFrame);
        store.reset();
        auto again = Open();
        ASSERT_EQ(again->Entries().size(), 50u);
        EXPECT_EQ(again->GetString("data49"), record + "2999");
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SqliteStoreTest, TheBackgroundCheckpointFoldsTheLogInAndLosesNothing) {
    SqliteStoreOptions options;
    options.checkpointPages = 4;
    const fs::path copy = folder.Path() / "copy.db";
    {
        auto store = SqliteStore::Open(File(), options);
        for (int i = 0; i < 2000; ++i) store->SetInt(Name("n", i % 97), i);
        store->WaitForBackgroundCheckpoint();
        // The main file alone, without its log, holds every write.
        fs::copy_file(File(), copy);
    }
    auto fromMainFile = OpenSqliteStore(copy);
    auto again = Open();
    for (int k = 0; k < 97; ++k) {
        int last = 1999 - ((1999 - k) % 97);
        EXPECT_EQ(fromMainFile->GetInt(Name("n", k), -1), last) << k;
        EXPECT_EQ(again->GetInt(Name("n", k), -1), last) << k;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(SqliteStoreTest, WritesWaitOutAnotherConnectionsWriteInsteadOfFailing) {
    // A maintainer tool writing the same file while the game does (and the worker's small
    // commit at an idle moment) holds the writer's lock for a moment at a time.
    auto game = Open();
    auto tool = Open();
    std::thread toolThread([&] {
        for (int i = 0; i < 400; ++i) tool->SetInt(Name("tool", i % 5), i);
    });
    for (int i = 0; i < 400; ++i) game->SetInt(Name("game", i % 5), i);
    toolThread.join();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(game->IsPersistent());
    EXPECT_TRUE(tool->IsPersistent());
    game.reset();
    tool.reset();
    auto again = Open();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(again->GetInt(Name("game", k), -1), 395 + k);
        EXPECT_EQ(again->GetInt(Name("tool", k), -1), 395 + k);
    }
}

class SqliteIdleTest : public SqliteStoreTest {
protected:
    std::unique_ptr<SqliteStore> OpenStepped() {
        SqliteStoreOptions options;
        options.clock = [this] { return clock.now; };
        return SqliteStore::Open(File(), options);
    }
    // The store as the main file alone has it, without its log.
    std::unique_ptr<KeyValueStore> MainFileAlone(const std::string& name) {
        const fs::path copy = folder.Path() / name;
        fs::copy_file(File(), copy);
        return OpenSqliteStore(copy);
    }

    SteppedClock clock;
};

TEST_F(SqliteIdleTest, AnIdleMomentAfterTheWritesFoldsTheLogInAndStartsItOverOnTheWorker) {
    auto store = OpenStepped();
    store->SetString("data", "after move 1");
    store->SetInt("score", 10);

    clock.Advance(999ms);
    store->OnIdle();
    store->WaitForBackgroundCheckpoint();
    EXPECT_EQ(store->BackgroundCheckpointRuns(), 0) << "a write came less than a second ago";
    EXPECT_FALSE(MainFileAlone("early.db")->HasKey("data"));

    const std::string headerBefore = ReadBytes(WithWal(File())).substr(0, kLogHeader);
    clock.Advance(1ms);
    store->OnIdle();
    store->WaitForBackgroundCheckpoint();
    EXPECT_EQ(store->BackgroundCheckpointRuns(), 1);
    auto folded = MainFileAlone("folded.db");
    EXPECT_EQ(folded->GetString("data"), "after move 1");
    EXPECT_EQ(folded->GetInt("score"), 10);

    // The worker started the log over itself (a fresh header, new salts): the game's next
    // write finds that header in place and only appends.
    const std::string header = ReadBytes(WithWal(File())).substr(0, kLogHeader);
    EXPECT_NE(header, headerBefore);
    store->SetString("data", "after move 2");
    EXPECT_EQ(ReadBytes(WithWal(File())).substr(0, kLogHeader), header);
    EXPECT_EQ(OpenSqliteStore(File())->GetString("data"), "after move 2");
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(SqliteIdleTest, IdleMomentsWithNothingNewToFoldStartNothingAndTouchNoFile) {
    auto store = OpenStepped();
    store->SetString("data", "after move 1");
    store->Flush();  // folded on the calling thread
    clock.Advance(1h);
    const std::string mainBytes = ReadBytes(File());
    const std::string logBytes = ReadBytes(WithWal(File()));
    for (int frame = 0; frame < 100; ++frame) {
        store->OnIdle();
        clock.Advance(16ms);
    }
    store->WaitForBackgroundCheckpoint();
    EXPECT_EQ(store->BackgroundCheckpointRuns(), 0);
    EXPECT_EQ(ReadBytes(File()), mainBytes);
    EXPECT_EQ(ReadBytes(WithWal(File())), logBytes);

    // After a fold of the worker's own, a long quiet spell starts no second one.
    store->SetInt("score", 3);
    clock.Advance(2s);
    for (int frame = 0; frame < 100; ++frame) {
        store->OnIdle();
        clock.Advance(16ms);
    }
    store->WaitForBackgroundCheckpoint();
    EXPECT_EQ(store->BackgroundCheckpointRuns(), 1);
}

TEST_F(SqliteIdleTest, EveryWriteIsReadableFromAnotherConnectionWhenTheCallReturns) {
    // The same file opened beside the game's store, as a maintainer tool would, after a
    // plain write, a write right after an idle fold, and a write right after a Flush.
    auto store = OpenStepped();
    auto readBack = [this](const char* key) {
        SqliteStoreOptions options;
        options.backgroundCheckpoint = false;
        return OpenSqliteStore(File(), options)->GetString(key);
    };
    store->SetString("data", "plain");
    EXPECT_EQ(readBack("data"), "plain");

    clock.Advance(5s);
    store->OnIdle();
    store->WaitForBackgroundCheckpoint();
    store->SetString("data", "after the idle fold");
    EXPECT_EQ(readBack("data"), "after the idle fold");

    store->Flush();
    store->SetString("data", "after the flush");
    EXPECT_EQ(readBack("data"), "after the flush");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SqliteIdleTest, WritesThatRaceAnIdleFoldAllLandAndAFlushStillFoldsThemAll) {
    // Idle moments every few writes, with no wait for the worker: its folds, including
    // the commit that starts the log over, run while the game goes on writing.
    auto store = OpenStepped();
    for (int i = 0; i < 600; ++i) {
        store->SetString(Name("key", i % 7), Name("value", i));
        if (i % 3 == 2) {
            clock.Advance(2s);
            store->OnIdle();
        }
    }
    store->Flush();
    store->WaitForBackgroundCheckpoint();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_GT(store->BackgroundCheckpointRuns(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "no write failed";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    auto folded = MainFileAlone("folded.db");
    for (int k = 0; k < 7; ++k) {
        const int last = 599 - ((599 - k) % 7);
        EXPECT_EQ(folded->GetString(Name("key", k)), Name("value", last)) << k;
    }
}

}  // namespace
