// The progress store: first start, moves and undo on the stored record, the new-game reset
// and its analytics, the save moments, and the ads factor.
#include <gtest/gtest.h>

#include "ProgressHarness.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/PrefsSerializer.h"
#include "platform/engine/Log.h"
#include "platform/rx/MessageBus.h"
#include "platform/store/memory/MemoryStore.h"
#include "services/KPreferences.h"

namespace {

// The 11 blocks before the move of the "midgame" fixture and the 5 after it (row 0 was
// completed and removed, the rest closed ranks).
const std::vector<Vector2Int> kBefore = {{0, 0}, {1, 0}, {2, 0}, {6, 0}, {7, 0}, {8, 0},
                                         {9, 0}, {0, 1}, {1, 1}, {8, 1}, {9, 9}};
const std::vector<Vector2Int> kAfter = {{0, 1}, {1, 1}, {8, 1}, {9, 9}, {4, 1}};
constexpr int A = 402, B = 500, C = 301;

void Post(MsgData data) {
    rx::MessageBus::Default().Publish(MsgBase::Create(nullptr, KShareData::MSG_SAVE_GAME, data));
}

TEST(ProgressManager, FirstStartStoresANewRecordAndSaysSo) {
    MemoryStore store;
    TinyGame game(store);
    LogCapture logs;
    game.progress->Init();

    EXPECT_EQ(game.progress->ds, DataSave());
    EXPECT_EQ(store.GetString(kKey), FixtureText("fresh")) << "boosts 3 and 3, adsShowK 1, idFigures [0, 0, 0]";
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Создание базы: " + kKey));
    EXPECT_TRUE(game.sink->Events().empty()) << "a new record is a game to continue: no reset";
    EXPECT_EQ(ProgressManager::Inst(), game.progress);
}

// Slots hold A and B, score 20; A (slot 0) is placed, C is dealt, one line goes. Then the
// move is undone, and B placed instead.
TEST(ProgressManager, MoveUndoAndTheMoveAfterAnUndo) {
    MemoryStore store;
    DataSave prior = Decode(FixtureText("midgame"));
    prior.score = 20;
    prior.lastScore = 8;
    prior.idFigures = RecordList<std::int32_t>::Stored({A, B, 200}, 4, 36);
    prior.blocksCurrent = RecordList<BlockData>::Stored(Blocks(kBefore), 16, 30);
    prior.blocksPrevious = {};
    PrefsSerializer::Save(store, kKey, prior);

    TinyGame game(store);
    ProgressManager& pm = *game.progress;
    pm.Init();
    // What the board does for the move.
    pm.idUseFigure = A;
    game.Offer(C, B);
    pm.ds.lastPastNumFigures = 0;
    pm.SaveLastScore();
    pm.AddScore(4);
    pm.AddScore(10);
    game.SetBoard(kAfter);
    pm.SaveMove();

    // Exactly the reference formatter's record for that play.
    EXPECT_EQ(store.GetString(kKey), FixtureText("midgame"));
    EXPECT_EQ(pm.ds.idFigures.Items(), (std::vector<std::int32_t>{C, B, A}));
    EXPECT_EQ(pm.ds.score, 34);
    EXPECT_EQ(pm.ds.lastScore, 20);

    const std::string savedText = store.GetString(kKey);
    pm.BackMove();
    EXPECT_EQ(pm.ds, Decode(FixtureText("after-undo"))) << "boards, scores and figures 0 and 2 exchanged";
    EXPECT_EQ(pm.ds.idFigures.Items(), (std::vector<std::int32_t>{A, B, C}));
    EXPECT_EQ(store.GetString(kKey), savedText) << "an undo stores nothing itself";

    // The set-up shows A and B and the old board; B (slot 1) is placed and the board deals
    // the figure the undone move had dealt, C, into slot 1.
    std::vector<Vector2Int> withB = kBefore;
    withB.insert(withB.end(), {{4, 4}, {4, 5}, {4, 6}, {5, 6}});
    pm.idUseFigure = B;
    game.Offer(A, pm.ds.idFigures[2]);
    pm.ds.lastPastNumFigures = 1;
    game.SetBoard(withB);
    pm.SaveMove();
    DataSave stored = Stored(store);
    EXPECT_EQ(stored.idFigures.Items(), (std::vector<std::int32_t>{A, C, B}));
    EXPECT_FALSE(stored.isBackMoveNow);
    EXPECT_EQ(stored.blocksPrevious.Items(), Blocks(kBefore));
    EXPECT_EQ(stored.blocksCurrent.Items(), Blocks(withB));
    EXPECT_TRUE(stored.isContinueGame);
}

TEST(ProgressManager, UndoTwiceGivesBackTheStateBeforeTheFirst) {
    MemoryStore store;
    store.SetString(kKey, FixtureText("midgame"));
    TinyGame game(store);
    game.progress->Init();
    const DataSave before = game.progress->ds;

    game.progress->BackMove();
    ASSERT_NE(game.progress->ds.score, before.score);
    game.progress->BackMove();

    DataSave expected = before;  // only the figure list's change counter moved on (4 stores)
    expected.idFigures = RecordList<std::int32_t>::Stored(before.idFigures.Items(), before.idFigures.Capacity(),
                                                          before.idFigures.Version() + 4);
    EXPECT_EQ(game.progress->ds, expected);
}

// The border clearing after a continue saves the cleared board twice with lastScore =
// score, so an undo right after it brings back neither the blocks nor the points.
TEST(ProgressManager, UndoRightAfterTheBorderClearingChangesNeitherBoardNorScore) {
    MemoryStore store;
    store.SetString(kKey, FixtureText("midgame"));
    TinyGame game(store);
    ProgressManager& pm = *game.progress;
    pm.Init();
    game.SetBoard({{4, 4}, {5, 5}});
    game.Offer(C, B);
    for (int i = 0; i < 2; ++i) {
        pm.idUseFigure = C;
        pm.ds.lastPastNumFigures = 0;
        pm.ds.lastScore = pm.ds.score;
        pm.SaveMove();
    }
    pm.BackMove();
    EXPECT_EQ(pm.ds.blocksCurrent.Items(), Blocks({{4, 4}, {5, 5}}));
    EXPECT_EQ(pm.ds.score, 34);
    EXPECT_EQ(pm.ds.idFigures.Items(), (std::vector<std::int32_t>{C, B, C}));
}

TEST(ProgressManager, UndoWithoutASavedMoveChangesNothing) {
    DataSave badSlot = Decode(FixtureText("midgame"));
    badSlot.lastPastNumFigures = 7;  // hand-edited: no such slot
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"a new record", FixtureText("fresh")},
        {"an older record with two figure entries", FixtureText("old-layout")},
        {"a record naming a slot that does not exist", DataSaveCodec::ToBase64(badSlot)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        store.SetString(kKey, c.text);
        TinyGame game(store);
        game.progress->Init();
        const DataSave before = game.progress->ds;
        game.progress->BackMove();
        EXPECT_EQ(game.progress->ds, before);
    }
}

TEST(ProgressManager, AnOlderRecordGainsTheFigureEntriesAtItsNextMove) {
    MemoryStore store;
    store.SetString(kKey, FixtureText("old-layout"));  // idFigures [200, 601], capacity 4
    TinyGame game(store);
    game.progress->Init();
    game.progress->idUseFigure = 601;
    game.Offer(200, 100);
    game.SetBoard({{3, 4}});
    game.progress->SaveMove();

    const DataSave stored = Stored(store);
    EXPECT_EQ(stored.idFigures.Items(), (std::vector<std::int32_t>{200, 100, 601, 0, 0}));
    EXPECT_EQ(stored.idFigures.Capacity(), 8);
    EXPECT_EQ(stored.idFigures.Version(), 58 + 3 + 3) << "three zeros added, three entries stored";
}

TEST(ProgressManager, ALostGameStartsANewOneAndReportsTheSetup) {
    MemoryStore store;
    DataSave lost = Decode(FixtureText("midgame"));
    lost.isContinueGame = false;
    lost.isBackMoveNow = true;
    lost.isCanContinueScreen = false;
    store.SetString(kKey, DataSaveCodec::ToBase64(lost));

    TinyGame game(store);
    KPreferences::soundEnabled().SetValue(false);
    game.progress->Init();

    const DataSave& ds = game.progress->ds;
    EXPECT_EQ(ds.score, 0);
    EXPECT_EQ(ds.lastScore, 0);
    EXPECT_TRUE(ds.blocksCurrent.Empty());
    EXPECT_TRUE(ds.blocksPrevious.Empty());
    EXPECT_FALSE(ds.isBackMoveNow);
    EXPECT_TRUE(ds.isCanContinueScreen);
    EXPECT_EQ(ds.countLaunch, lost.countLaunch + 1);
    // Kept: the figures last on offer, the best score, the boosts and the ads factor.
    EXPECT_EQ(ds.idFigures, lost.idFigures);
    EXPECT_EQ(ds.bestScore, lost.bestScore);
    EXPECT_EQ(ds.boost1, lost.boost1);
    EXPECT_EQ(ds.boost2, lost.boost2);
    EXPECT_EQ(ds.adsShowK, lost.adsShowK);
    EXPECT_EQ(store.GetString(kKey), DataSaveCodec::ToBase64(lost)) << "the reset waits for the next save";

    const std::vector<RecordedEvent> expected = {
        {"setup", {{"sound", false}}},
        {"setup", {{"vibro", true}}},
        {"setup", {{"launch", lost.countLaunch + 1}}},
        {"setup", {{"best", lost.bestScore}}},
        {"setup", {{"boostFillLost", lost.boost1}}},
        {"setup", {{"boostRemoveLost", lost.boost2}}},
    };
    EXPECT_EQ(game.sink->Events(), expected);
}

TEST(ProgressManager, SaveMessageStoresItsValueForTheComponentsLifetime) {
    MemoryStore store;
    TinyGame game(store);
    game.progress->Init();
    game.progress->ds.score = 77;

    Post(false);
    EXPECT_FALSE(Stored(store).isContinueGame);
    EXPECT_EQ(Stored(store).score, 77);
    Post(true);
    EXPECT_TRUE(Stored(store).isContinueGame);

    LogCapture logs;
    game.progress->ds.score = 78;
    Post(std::int32_t{1});
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u) << "a save message without a bool is refused";
    EXPECT_EQ(Stored(store).score, 77);

    game.progress->Init();  // a second Init does not subscribe twice
    const std::string before = store.GetString(kKey);
    game.engine.DestroyImmediate(game.progress->gameObject());
    Post(false);
    EXPECT_EQ(store.GetString(kKey), before) << "the subscription ended with its component";
}

TEST(ProgressManager, PauseAndQuitSaveResumeDoesNot) {
    MemoryStore store;
    TinyGame game(store);
    game.engine.SendApplicationPause(true);
    EXPECT_FALSE(store.HasKey(kKey)) << "a store that never loaded writes no blank record";

    game.progress->Init();
    game.progress->ds.score = 50;
    game.progress->ds.isContinueGame = false;
    game.engine.SendApplicationPause(false);
    EXPECT_EQ(Stored(store).score, 0);

    game.engine.SendApplicationPause(true);
    EXPECT_EQ(Stored(store).score, 50);
    EXPECT_FALSE(Stored(store).isContinueGame) << "stored as it stands";

    game.progress->ds.score = 60;
    game.engine.SendApplicationQuit();
    EXPECT_EQ(Stored(store).score, 60);
}

// The continue offer stores the lost game as finished; quitting there keeps it so, and the
// next start begins a new game without raising the best score (the result screen, which
// does that, was never reached).
TEST(ProgressManager, QuittingAtTheContinueOfferStartsANewGameNextTime) {
    MemoryStore store;
    {
        TinyGame game(store);
        game.progress->Init();
        game.progress->ds.score = 40;
        game.progress->SaveProgress(false);
        game.engine.SendApplicationQuit();
    }
    TinyGame game(store);
    game.progress->Init();
    EXPECT_EQ(game.progress->ds.score, 0);
    EXPECT_EQ(game.progress->ds.bestScore, 0);
    EXPECT_EQ(game.progress->ds.countLaunch, 2);
}

TEST(ProgressManager, AdsFactorStaysWithinItsRange) {
    struct Case {
        float start, add, expected;
    } cases[] = {{0.52f, -0.07f, 0.5f}, {3.98f, 0.05f, 4.0f}, {1.0f, 0.05f, 1.05f}, {0.5f, -0.07f, 0.5f}};
    MemoryStore store;
    TinyGame game(store);
    game.progress->Init();
    for (const Case& c : cases) {
        game.progress->ds.adsShowK = c.start;
        game.progress->AddAdsShowKValue(c.add);
        EXPECT_FLOAT_EQ(game.progress->ds.adsShowK, c.expected) << c.start << " + " << c.add;
    }
}

TEST(ProgressManager, ScoresAndRecord) {
    MemoryStore store;
    TinyGame game(store);
    game.progress->Init();
    ProgressManager& pm = *game.progress;
    pm.ds.bestScore = 30;
    pm.AddScore(24);
    pm.TrySetRecord();
    EXPECT_EQ(pm.ds.bestScore, 30);
    pm.SaveLastScore();
    pm.AddScore(10);
    pm.TrySetRecord();
    EXPECT_EQ(pm.ds.bestScore, 34);
    EXPECT_EQ(pm.ds.lastScore, 24);
    pm.ds.score = 0x7FFFFFFF;
    pm.AddScore(1);
    EXPECT_EQ(pm.ds.score, -0x7FFFFFFF - 1) << "32-bit arithmetic, as the stored integer";
}

}  // namespace
