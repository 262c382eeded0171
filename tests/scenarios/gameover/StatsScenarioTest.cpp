// The lifetime statistics over three games played through the pointer path, across a
// restart of the app: each move and loss is counted and stored as it happens, a continue
// taken for a video counts, the statistics window shows the numbers and a bar a game.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include <nlohmann/json.hpp>

#include "gameflow/LifetimeStats.h"
#include "gameflow/StatsData.h"
#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Text.h"
#include "scenarios/gameover/LosingBoard.h"
#include "scenarios/moves/MovesGame.h"
#include "support/ForwardingStore.h"
#include "screens/ContinueScreen.h"
#include "screens/ResultScreen.h"
#include "screens/StatsScreen.h"

namespace {
using movestest::MovesGame;

struct Game {
    explicit Game(KeyValueStore* store) {
        sdk.SetLoadsCompleteAtOnce(true);
        g = std::make_unique<MovesGame>(7, store, &sdk);
        g->Step();
    }
    FakeAdsSdk sdk;
    std::unique_ptr<MovesGame> g;
};

StatsData Stored(const KeyValueStore& store) {
    auto read = StatsData::FromJson(store.GetString(StatsData::kKey));
    EXPECT_TRUE(read) << read.Why();
    return read ? std::move(read).Value() : StatsData{};
}

// Row 0 full but for its first four cells, the bar on offer: tracing it clears the row.
void ClearARow(MovesGame& g) {
    g.board().ClearBlocks();
    for (int x = 4; x < 10; ++x) g.board().SpawnBlock(&g.cell(x, 0));
    g.progress().SaveBlocks();
    g.board().SetFigure(0, 101);
    g.Trace({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
}

// The losing move, and the game after it ends in the result window.
int Lose(MovesGame& g, bool continueOffered) {
    gameovertest::SetLosingBoardWithContinue(g);
    g.ds().isCanContinueScreen = continueOffered;
    gameovertest::LoseByTracingTheBar(g);
    return g.ds().score;
}

void NewGame(MovesGame& g) {
    g.Step(70);  // the result window's items pop in
    g.Tap(ResultScreen::kRestartAction);
    g.Step(90);  // the fade covers, the board is reset, the fade goes
    ASSERT_FALSE(ResultScreen::Inst()->isShow.Value());
}

TEST(StatsScenario, ThreeGamesAcrossARestartOfTheAppAreCountedAsTheyWerePlayed) {
    MemoryStore store;
    StatsData expected;
    {
        Game game(&store);
        MovesGame& g = *game.g;
        // Game 1: a row cleared, then a loss.
        ClearARow(g);
        expected.currentMoves = 1;
        expected.linesCleared = 1;
        expected.blocksCleared = 10;
        EXPECT_EQ(Stored(store).linesCleared, 1) << "stored at the move";
        EXPECT_EQ(Stored(store).currentMoves, 1);
        ++expected.currentMoves;
        expected.EndGame(Lose(g, false));
        ASSERT_TRUE(ResultScreen::Inst()->isShow.Value());
        EXPECT_EQ(Stored(store).gamesPlayed, 1) << "stored at the loss";
        NewGame(g);

        // Game 2: a block taken away by the boost, a row cleared, a first loss whose continue
        // offer is taken for a video.
        g.board().ClearBlocks();
        g.board().SpawnBlock(&g.cell(5, 5));
        g.progress().SaveBlocks();
        g.ds().boost2 = 1;
        g.Tap("boost_2");
        g.PressCell(5, 5);
        ASSERT_FALSE(g.cell(5, 5).isFilled) << "the boost took the block";
        ++expected.currentMoves;
        ++expected.boostsUsed;
        EXPECT_EQ(Stored(store).boostsUsed, 1);
        ClearARow(g);
        expected.currentMoves += 1;
        expected.linesCleared += 1;
        expected.blocksCleared += 10;
        Lose(g, true);
        ++expected.currentMoves;
        ASSERT_TRUE(ContinueScreen::Inst()->isShow.Value());
        g.Tap(ContinueScreen::kContinueAction);
        game.sdk.Rewarded()->RaiseRewarded();
        game.sdk.Rewarded()->RaiseClosed();
        g.Step(2);
        ++expected.continuesTaken;
        EXPECT_EQ(Stored(store).continuesTaken, 1);
        g.progress().OnApplicationQuit();
    }
    {
        // The app starts again: the game going on and everything before it is still there.
        Game game(&store);
        MovesGame& g = *game.g;
        EXPECT_EQ(LifetimeStats::Inst()->Data().currentMoves, expected.currentMoves);
        ++expected.currentMoves;
        expected.EndGame(Lose(g, false));
        NewGame(g);
        // Game 3: a single losing move.
        ++expected.currentMoves;
        expected.EndGame(Lose(g, false));

        StatsData got = Stored(store);
        EXPECT_GT(got.secondsPlayed, 1.0) << "time runs while the game is in front";
        expected.secondsPlayed = got.secondsPlayed;
        EXPECT_EQ(got, expected) << got.ToJson() << "\n" << expected.ToJson();
        EXPECT_EQ(got.gamesPlayed, 3);
        EXPECT_EQ(got.recentScores.size(), 3u);

        // The window reached from the settings shows them: a value a row, a bar a game.
        NewGame(g);
        g.Tap("settings");
        g.Tap(StatsScreen::kOpenAction);
        g.Step();
        StatsScreen& window = *StatsScreen::Inst();
        ASSERT_TRUE(window.isShow.Value());
        EXPECT_EQ(window.values[StatsScreen::Games]->text, "3");
        EXPECT_EQ(window.values[StatsScreen::Lines]->text, "2");
        EXPECT_EQ(window.values[StatsScreen::Blocks]->text, "20");
        EXPECT_EQ(window.values[StatsScreen::Continues]->text, "1");
        EXPECT_EQ(window.values[StatsScreen::Best]->text, StatsScreen::RowValue(StatsScreen::Best, got));
        int bars = 0;
        for (const Ref<GameObject>& bar : window.bars) bars += bar->activeSelf();
        EXPECT_EQ(bars, 3);
        EXPECT_FALSE(window.chartEmpty->activeSelf());
        g.Tap(StatsScreen::kCloseAction);
        EXPECT_FALSE(window.isShow.Value());
    }
}

// Notes, for every write, which group of writes it was made in (0: none).
class GroupedWrites : public testsupport::ForwardingStore {
public:
    struct Write {
        std::string key;
        int group;
    };
    std::vector<Write> writes;
    int groups = 0;
    void BeginGroup() override {
        if (depth_++ == 0) ++groups;
        ForwardingStore::BeginGroup();
    }
    Expected<> EndGroup(Expected<> done) override {
        --depth_;
        return ForwardingStore::EndGroup(std::move(done));
    }
    // The groups the writes of `key` since `from` were made in.
    std::vector<int> GroupsOf(const std::string& key, std::size_t from) const {
        std::vector<int> out;
        for (std::size_t i = from; i < writes.size(); ++i)
            if (writes[i].key == key) out.push_back(writes[i].group);
        return out;
    }

protected:
    void Written(std::string_view key, const std::string&) override {
        writes.push_back({std::string(key), depth_ > 0 ? groups : 0});
    }

private:
    int depth_ = 0;
};

TEST(StatsScenario, AMoveStoresItsRecordAndItsStatisticsTogetherInOneGroup) {
    // A clearing move and a losing one, through the pointer path: the record and the
    // statistics of each are written inside the same group, one group per move.
    GroupedWrites store;
    Game game(&store);
    MovesGame& g = *game.g;
    const std::string record = g.progress().dataName;
    for (int move = 0; move < 2; ++move) {
        SCOPED_TRACE(move == 0 ? "the clearing move" : "the losing move");
        // The board is set up before the count starts; the trace is the move.
        std::vector<Vector2Int> trace;
        if (move == 0) {
            g.board().ClearBlocks();
            for (int x = 4; x < 10; ++x) g.board().SpawnBlock(&g.cell(x, 0));
            g.progress().SaveBlocks();
            g.board().SetFigure(0, 101);
            trace = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        } else {
            gameovertest::SetLosingBoardWithContinue(g);
            g.ds().isCanContinueScreen = false;
            trace = gameovertest::kBarHole;
        }
        const std::size_t from = store.writes.size();
        const int groupsBefore = store.groups;
        g.Trace(trace);
        const std::vector<int> recordGroups = store.GroupsOf(record, from);
        const std::vector<int> statsGroups = store.GroupsOf(StatsData::kKey, from);
        ASSERT_FALSE(recordGroups.empty());
        ASSERT_FALSE(statsGroups.empty());
        const int group = recordGroups[0];
        EXPECT_GT(group, groupsBefore) << "the record is written inside a group of this move";
        for (int each : recordGroups) EXPECT_EQ(each, group) << "every write of the record";
        for (int each : statsGroups) EXPECT_EQ(each, group) << "the statistics go with the record";
    }
}

TEST(StatsScenario, StoredStatisticsThatCannotBeReadAreKeptAsideAndCountingStartsAfresh) {
    MemoryStore store;
    store.SetString(StatsData::kKey, "{\"gamesPlayed\": -4}");
    LogCapture log;
    Game game(&store);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be read"));
    EXPECT_EQ(store.GetString(StatsData::kDamagedKey), "{\"gamesPlayed\": -4}");
    ClearARow(*game.g);
    EXPECT_EQ(Stored(store).linesCleared, 1);
    EXPECT_EQ(Stored(store).gamesPlayed, 0);
}

TEST(StatsData, TheStoredFormReadsBackAndKeepsTheLastThirtyGames) {
    StatsData s;
    for (int i = 1; i <= 35; ++i) {
        s.currentMoves = i;
        s.EndGame(i * 10);
    }
    EXPECT_EQ(s.gamesPlayed, 35);
    EXPECT_EQ(s.bestScore, 350);
    EXPECT_EQ(s.longestGame, 35);
    EXPECT_DOUBLE_EQ(s.AverageScore(), 180.0);
    ASSERT_EQ(s.recentScores.size(), StatsData::kRecentGames);
    EXPECT_EQ(s.recentScores.front(), 60);
    EXPECT_EQ(s.recentScores.back(), 350);
    s.secondsPlayed = 3723.5;
    auto back = StatsData::FromJson(s.ToJson());
    ASSERT_TRUE(back) << back.Why();
    EXPECT_EQ(*back, s);
    EXPECT_EQ(FormatPlayTime(3723.5), "1:02:03");
    EXPECT_EQ(FormatPlayTime(245), "4:05");
    for (const char* bad : {"", "[]", "{\"linesCleared\": \"many\"}", "{\"secondsPlayed\": -1}",
                            "{\"recentScores\": [1, -2]}", "{\"bestScore\": 1.5}"})
        EXPECT_FALSE(StatsData::FromJson(bad)) << bad;
    EXPECT_TRUE(StatsData::FromJson("{\"gamesPlayed\": 2, \"aLaterField\": true}")) << "later fields are ignored";
}

TEST(StatsData, TheStoredTextIsWhatTheJsonLibraryWritesForTheSameFields) {
    // The text is written by hand; what the library makes of the same fields is the
    // reference, for whole and fractional seconds, empty and long lists, large counts.
    const auto reference = [](const StatsData& s) {
        const nlohmann::ordered_json j = {
            {"gamesPlayed", s.gamesPlayed},   {"bestScore", s.bestScore},           {"totalScore", s.totalScore},
            {"linesCleared", s.linesCleared}, {"blocksCleared", s.blocksCleared},   {"longestGame", s.longestGame},
            {"boostsUsed", s.boostsUsed},     {"continuesTaken", s.continuesTaken}, {"secondsPlayed", s.secondsPlayed},
            {"recentScores", s.recentScores}, {"currentMoves", s.currentMoves}};
        return j.dump();
    };
    std::vector<StatsData> cases(5);
    cases[1].secondsPlayed = 30.0;
    cases[1].recentScores = {0};
    cases[2].secondsPlayed = 1.0 / 60 * 7;
    cases[2].gamesPlayed = 3;
    cases[2].recentScores = {120, 4000, 15};
    cases[3].secondsPlayed = 3723.5;
    cases[3].totalScore = std::numeric_limits<std::int64_t>::max();
    cases[3].currentMoves = 1234567;
    cases[4].secondsPlayed = 86400.0 * 365 + 0.1;
    for (int i = 0; i < 30; ++i) cases[4].recentScores.push_back(i * 97);
    double played = 0;
    for (int frame = 0; frame < 100000; ++frame) played += 1.0 / 60;  // time summed frame by frame
    cases.push_back(cases[2]);
    cases.back().secondsPlayed = played;
    for (const StatsData& s : cases) {
        EXPECT_EQ(s.ToJson(), reference(s));
        auto back = StatsData::FromJson(s.ToJson());
        ASSERT_TRUE(back) << back.Why();
        EXPECT_EQ(*back, s);
    }
}
}  // namespace
