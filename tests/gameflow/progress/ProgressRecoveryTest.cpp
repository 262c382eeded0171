// A stored record that cannot be read: its text is kept aside, the error logged, and the
// game goes on with the last good copy or a new record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "ProgressHarness.h"
#include "gameflow/PrefsSerializer.h"
#include "platform/engine/Log.h"
#include "platform/nrbf/Base64.h"
#include "platform/nrbf/Writer.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/ForwardingStore.h"

namespace {

const std::string kBackup = ProgressManager::BackupKey(kKey);
std::string Damaged(int n) { return ProgressManager::DamagedKey(kKey, n); }

std::string Truncated() {
    auto bytes = DataSaveCodec::ToBytes(Decode(FixtureText("midgame")));
    bytes.resize(bytes.size() / 2);
    return nrbf::Base64::Encode(bytes);
}

std::string AnotherClass() {
    nrbf::Document doc = DataSaveCodec::ToDocument(DataSave());
    std::get<nrbf::ClassObject>(doc.objects.at(doc.rootId).body).name = "ProgressManager+Settings";
    auto bytes = nrbf::Writer::Write(doc);
    EXPECT_TRUE(bytes.Ok()) << bytes.Reason();
    return nrbf::Base64::Encode(bytes.Value());
}

// Base64 text for more bytes than a record may have, ending in a character outside the
// alphabet: refused for its length before it is decoded, or for the character after.
std::string Oversized() {
    std::string t(4 * ((nrbf::ReadLimits{}.maxInputBytes + 3) / 3), 'A');
    t.back() = '!';
    return t;
}

struct Damage {
    const char* name;
    std::function<void(KeyValueStore&)> apply;
    std::string reason;  // a part of the logged reason
};

std::vector<Damage> Damages() {
    auto text = [](std::string t) { return [t](KeyValueStore& s) { s.SetString(kKey, t); }; };
    return {
        {"empty", text(""), "empty"},
        {"not Base64", text("This is no saved game."), ""},
        {"truncated stream", text(Truncated()), ""},
        {"valid stream of another class", text(AnotherClass()), "ProgressManager+Settings"},
        {"garbage after valid Base64", text(FixtureText("fresh") + "#tail"), ""},
        {"longer than any record", text(Oversized()), "a record may have"},
        {"a number instead of text", [](KeyValueStore& s) { s.SetInt(kKey, 5); }, "not text"},
    };
}

// Keeps the damaged entry as it was, type and all.
void ExpectKeptAside(const KeyValueStore& store, const std::string& key, const StoreEntry& damaged) {
    for (const StoreEntry& e : store.Entries())
        if (e.key == key) {
            EXPECT_EQ(e.type, damaged.type);
            EXPECT_EQ(e.stringValue, damaged.stringValue);
            EXPECT_EQ(e.intValue, damaged.intValue);
            return;
        }
    ADD_FAILURE() << "nothing kept under " << key;
}

StoreEntry EntryOf(const KeyValueStore& store, const std::string& key) {
    for (const StoreEntry& e : store.Entries())
        if (e.key == key) return e;
    return {};
}

TEST(ProgressRecovery, ADamagedRecordGivesWayToTheLastGoodCopy) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        MemoryStore store;
        store.SetString(kKey, FixtureText("midgame"));
        {
            TinyGame game(store);
            game.progress->Init();  // a good load keeps its text as the last good copy
        }
        EXPECT_EQ(store.GetString(kBackup), FixtureText("midgame"));
        d.apply(store);
        const StoreEntry damaged = EntryOf(store, kKey);

        TinyGame game(store);
        LogCapture logs;
        game.progress->Init();
        EXPECT_EQ(game.progress->ds, Decode(FixtureText("midgame")));
        EXPECT_EQ(store.GetString(kKey), FixtureText("midgame")) << "the good copy is the record again";
        ExpectKeptAside(store, Damaged(1), damaged);
        EXPECT_TRUE(logs.Contains(LogLevel::Error, Damaged(1)));
        EXPECT_TRUE(logs.Contains(LogLevel::Error, d.reason));
        EXPECT_FALSE(logs.Contains(LogLevel::Info, "Создание базы"));
    }
}

TEST(ProgressRecovery, ADamagedRecordWithoutACopyGivesWayToANewOne) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        MemoryStore store;
        d.apply(store);
        const StoreEntry damaged = EntryOf(store, kKey);

        TinyGame game(store);
        LogCapture logs;
        game.progress->Init();
        EXPECT_EQ(game.progress->ds, DataSave());
        EXPECT_EQ(store.GetString(kKey), FixtureText("fresh"));
        ExpectKeptAside(store, Damaged(1), damaged);
        EXPECT_TRUE(logs.Contains(LogLevel::Error, d.reason));
        EXPECT_TRUE(logs.Contains(LogLevel::Info, "Создание базы: " + kKey));
    }
}

TEST(ProgressRecovery, EarlierSetAsideCopiesAreNeverOverwritten) {
    MemoryStore store;
    store.SetString(Damaged(1), "an older damaged record");
    store.SetString(kKey, "first damage");
    store.SetString(kBackup, "and a damaged copy too");

    TinyGame game(store);
    game.progress->Init();
    EXPECT_EQ(game.progress->ds, DataSave());
    EXPECT_EQ(store.GetString(Damaged(1)), "an older damaged record");
    EXPECT_EQ(store.GetString(Damaged(2)), "first damage");
    EXPECT_EQ(store.GetString(Damaged(3)), "and a damaged copy too");
    EXPECT_FALSE(store.HasKey(Damaged(4)));
}

// The last good copy is refreshed whenever the game goes to the background or quits, so a
// damaged record costs at most the moves made since: here the score of 78 and the best of
// 50 reached before the pause come back, not the 60 of the session's start.
TEST(ProgressRecovery, ARecoveryKeepsWhatThePauseOrTheQuitSaved) {
    const std::vector<Vector2Int> kPausedBoard = {{0, 0}, {1, 0}, {2, 0}};
    struct Case {
        const char* name;
        std::function<void(Engine&)> leave;
        bool movesAfter;  // a move after the pause: stored, then lost with the damaged record
    };
    const std::vector<Case> cases = {
        {"pause", [](Engine& e) { e.SendApplicationPause(true); }, true},
        {"pause and resume",
         [](Engine& e) {
             e.SendApplicationPause(true);
             e.SendApplicationPause(false);
         },
         true},
        {"quit", [](Engine& e) { e.SendApplicationQuit(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        DataSave start;
        start.score = 60;
        start.bestScore = 42;
        start.isContinueGame = true;
        PrefsSerializer::Save(store, kKey, start);
        {
            TinyGame game(store);
            game.progress->Init();  // the copy of the session's start: score 60
            game.Offer(1, 2);
            game.SetBoard({{0, 0}});
            game.progress->AddScore(8);
            game.progress->SaveMove();
            game.SetBoard(kPausedBoard);
            game.progress->AddScore(10);
            game.progress->TrySetRecord();
            game.progress->ds.bestScore = 50;
            game.progress->SaveMove();
            c.leave(game.engine);
            if (c.movesAfter) {
                game.SetBoard({{9, 9}});
                game.progress->AddScore(5);
                game.progress->SaveMove();
                EXPECT_EQ(Stored(store).score, 83);
            }
        }
        EXPECT_EQ(Stored(store, kBackup).score, 78) << "the copy is what the game held when it left";
        store.SetString(kKey, Truncated());

        TinyGame game(store);
        LogCapture logs;
        game.progress->Init();
        EXPECT_EQ(game.progress->ds.score, 78);
        EXPECT_EQ(game.progress->ds.bestScore, 50);
        EXPECT_EQ(game.progress->ds.blocksCurrent.Items(), Blocks(kPausedBoard));
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, "last good copy"));
        EXPECT_EQ(store.GetString(Damaged(1)), Truncated());
    }
}

// A store whose writes of the record come out cut short while `mangle` is on, as a
// failing medium might.
class MangledStore final : public testsupport::ForwardingStore {
public:
    bool mangle = false;

protected:
    std::string_view Filter(std::string_view k, std::string_view v) override {
        return mangle && k == kKey ? v.substr(0, v.size() / 2) : v;
    }
};

// Only a record that reads back as the one in memory becomes the last good copy: a pause
// save that came out damaged leaves the copy of the last good moment.
TEST(ProgressRecovery, APauseSaveThatDoesNotReadBackLeavesTheCopyAlone) {
    MangledStore store;
    DataSave start;
    start.score = 60;
    start.isContinueGame = true;
    PrefsSerializer::Save(store, kKey, start);
    {
        TinyGame game(store);
        game.progress->Init();
        game.progress->ds.score = 78;
        game.engine.SendApplicationPause(true);
        EXPECT_EQ(Stored(store, kBackup).score, 78);

        store.mangle = true;
        game.progress->ds.score = 90;
        LogCapture logs;
        game.engine.SendApplicationQuit();
        EXPECT_TRUE(logs.Contains(LogLevel::Error, "does not read back")) << "the log says why";
        store.mangle = false;
    }
    EXPECT_EQ(Stored(store, kBackup).score, 78) << "the damaged text did not become the copy";
    TinyGame game(store);
    game.progress->Init();
    EXPECT_EQ(game.progress->ds.score, 78);
}

TEST(ProgressRecovery, OnTheSqliteStoreTheSetAsideTextSurvivesARestart) {
    const auto dir = std::filesystem::path(testing::TempDir()) / ("mb-progress-recovery-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "store.sqlite";

    {  // A good record is loaded once, then the entry is damaged behind the game's back.
        auto store = OpenSqliteStore(path);
        store->SetString(kKey, FixtureText("midgame"));
        TinyGame game(*store);
        game.progress->Init();
    }
    {
        auto store = OpenSqliteStore(path);
        store->SetString(kKey, Truncated());
    }
    {
        auto store = OpenSqliteStore(path);
        ASSERT_TRUE(store->IsPersistent());
        TinyGame game(*store);
        game.progress->Init();
        EXPECT_EQ(game.progress->ds, Decode(FixtureText("midgame")));
        game.progress->ds.score = 99;
        game.progress->SaveProgress(true);
    }
    auto store = OpenSqliteStore(path);
    EXPECT_EQ(store->GetString(Damaged(1)), Truncated());
    EXPECT_EQ(Stored(*store).score, 99);
    EXPECT_EQ(store->GetString(kBackup), FixtureText("midgame"));
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
