// The read-only open that maintainer tools use: whatever state the file is in, it reads
// the entries (those still only in the log too) or says why not, and leaves every file
// in the folder as it was, making none.
#include "StoreTestSupport.h"

#include "platform/engine/Log.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/FolderSnapshot.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Side(const fs::path& file, const char* side) { return fs::path(file.string() + side); }

class SqliteReadOnlyTest : public ::testing::Test {
protected:
    fs::path File() const { return folder.Path() / "store.db"; }

    // The game's store at `file` with a record folded into the main file and a later one
    // only in its log, left open as a running game keeps it.
    static std::unique_ptr<KeyValueStore> Game(const fs::path& file) {
        auto store = OpenSqliteStore(file);
        store->SetString("data", "older record");
        store->Flush();
        store->SetString("data", "newest record");
        store->SetInt("count_launch", 6);
        return store;
    }
    // The files of a game running elsewhere copied here, as a killed game leaves them.
    std::unique_ptr<KeyValueStore> KilledGame(bool withIndex) {
        auto game = Game(elsewhere.Path() / "store.db");
        for (std::string side : {"", "-wal", "-shm"})
            if (withIndex || side != "-shm")
                fs::copy_file(elsewhere.Path() / ("store.db" + side), Side(File(), side.c_str()));
        return nullptr;
    }

    TempFolder folder, elsewhere;
    LogCapture log;
};

TEST_F(SqliteReadOnlyTest, EveryStateOfTheGamesFileIsReadAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<KeyValueStore>()> make;  // what it yields stays open while reading
        bool empty;
    } cases[] = {
        {"a new, empty file",
         [this] {
             WriteBytes(File(), "");
             return nullptr;
         },
         true},
        {"a clean quit",
         [this] {
             Game(File());
             return nullptr;
         },
         false},
        {"the game running", [this] { return Game(File()); }, false},
        {"left by a killed game", [this] { return KilledGame(true); }, false},
        {"copied without the log's index", [this] { return KilledGame(false); }, false},
        {"killed as its log started over: the log's header written, its index not yet",
         [this] {
             std::string header;
             {
                 auto game = Game(File());
                 header = ReadBytes(Side(File(), "-wal")).substr(0, 32);
             }
             WriteBytes(Side(File(), "-wal"), header);
             WriteBytes(Side(File(), "-shm"), std::string(32768, '\0'));
             return nullptr;
         },
         false},
        {"killed as its log started over: the new log's header written, its index still the old log's",
         [this] {
             std::string header, index;
             {
                 auto game = Game(File());
                 header = ReadBytes(Side(File(), "-wal")).substr(0, 32);
                 index = ReadBytes(Side(File(), "-shm"));
             }
             header[16] = static_cast<char>(header[16] ^ 0x5a);  // a new log: new salts
             WriteBytes(Side(File(), "-wal"), header);
             WriteBytes(Side(File(), "-shm"), index);
             return nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        auto running = c.make();
        // The log's index of a running game is memory its connections share. Here the
        // game runs in this very process, whose connections share one mapping of it:
        // the reader marks its place in there. (Another process maps the index read-only.)
        const std::set<std::string> shared = running ? std::set<std::string>{"store.db-shm"} : std::set<std::string>{};
        const FolderSnapshot before(folder.Path(), shared);
        log.Clear();

        TempFolder scratch;  // the system temp folder of the read: left empty
        std::optional<ScopedEnv> tmpdir(std::in_place, "TMPDIR", scratch.Path().c_str());
        auto store = SqliteStore::OpenReadOnly(File());
        tmpdir.reset();
        EXPECT_TRUE(fs::is_empty(scratch.Path()));
        ASSERT_TRUE(store) << store.Why();
        EXPECT_FALSE((*store)->IsPersistent());
        if (c.empty) {
            EXPECT_TRUE((*store)->Entries().empty());
        } else {
            EXPECT_EQ((*store)->GetString("data"), "newest record");
            EXPECT_EQ((*store)->GetInt("count_launch"), 6);
            EXPECT_EQ((*store)->Entries().size(), 2u);
        }
        // A write to what was read stays in memory.
        (*store)->SetInt("count_launch", 7);
        EXPECT_EQ((*store)->GetInt("count_launch"), 7);
        store->reset();
        EXPECT_TRUE(NothingChanged(before, FolderSnapshot(folder.Path(), shared)));
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
    }
}

TEST_F(SqliteReadOnlyTest, WhatIsNotTheGamesStoreIsAnErrorAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"no file", [] {}, "no store at"},
        {"not a database", [this] { WriteBytes(File(), std::string("not a store\n").append(3000, 'z')); }, "damaged"},
        {"a database with broken pages",
         [this] {
             { Game(File()); }
             std::string bytes = ReadBytes(File());
             for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
             WriteBytes(File(), bytes);
         },
         "damaged"},
        {"another program's database",
         [this] { MakeDatabase(File(), "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('ann');"); },
         "not a store of this game (it holds the table \"people\")"},
        {"another program's database with writes in its log",
         [this] { MakeDatabase(File(), "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('ann');", true); },
         "not a store of this game"},
        {"a table of the game's name and another shape",
         [this] { MakeDatabase(File(), "CREATE TABLE entries(key TEXT PRIMARY KEY, value);"); },
         "not a store of this game (it holds the table \"entries\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        c.make();
        const FolderSnapshot before(folder.Path());

        auto store = SqliteStore::OpenReadOnly(File());
        ASSERT_FALSE(store);
        EXPECT_NE(store.Why().find(c.reason), std::string::npos) << store.Why();
        EXPECT_NE(store.Why().find(File().string()), std::string::npos) << store.Why();
        EXPECT_TRUE(NothingChanged(before, FolderSnapshot(folder.Path())));
    }
}

}  // namespace
