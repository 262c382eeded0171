// The player's lifetime statistics, as kept in the store under their own key (never in the
// progress record): what every game played on this installation added up to. The game
// keeps them up to date (LifetimeStats), the statistics window shows them, the save
// inspector prints them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Expected.h"

struct StatsData {
    static constexpr const char* kKey = "lifetime_stats";
    // Where a stored value that cannot be read is kept before a new one replaces it.
    static constexpr const char* kDamagedKey = "lifetime_stats.damaged";
    static constexpr std::size_t kRecentGames = 30;

    std::int64_t gamesPlayed = 0;  // ended by a loss, or by a new game after at least one move
    std::int64_t bestScore = 0;    // the best final score of a game played
    std::int64_t totalScore = 0;   // the final scores added up (the average's numerator)
    std::int64_t linesCleared = 0;
    std::int64_t blocksCleared = 0;  // blocks taken away by cleared lines
    std::int64_t longestGame = 0;    // the most moves one game had
    std::int64_t boostsUsed = 0;
    std::int64_t continuesTaken = 0;
    double secondsPlayed = 0;                // time spent in a game with the app in front
    std::vector<std::int64_t> recentScores;  // the last kRecentGames final scores, oldest first
    std::int64_t currentMoves = 0;           // moves of the game going on (figures and boosts)

    // The average final score, 0 before the first game.
    double AverageScore() const;
    // A game ended with this final score: counted, and the current game's moves go with it.
    void EndGame(std::int64_t finalScore);

    // A JSON object with every field (the stored form).
    std::string ToJson() const;
    // The stored form read back; a failure says what is wrong with it. Fields a later
    // version added are ignored, missing ones keep their defaults.
    static Expected<StatsData> FromJson(std::string_view text);

    bool operator==(const StatsData&) const = default;
};

// "1:02:03" for 3723 seconds, "4:05" under an hour.
std::string FormatPlayTime(double seconds);
