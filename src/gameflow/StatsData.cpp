/*
 * Adds finished games to the running totals and turns them into JSON text and back. ToJson and
 * FromJson use the same field names, so a field added to one must be added to the other. FromJson
 * fills a fresh object and gives it out only when every known field it found has passed its check,
 * so a bad text never yields half a record.
 */
#include "gameflow/StatsData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

// Divides as doubles, so 7 points over 2 games give 3.5 rather than 3.
double StatsData::AverageScore() const {
    return gamesPlayed > 0 ? static_cast<double>(totalScore) / static_cast<double>(gamesPlayed) : 0.0;
}

void StatsData::EndGame(std::int64_t finalScore) {
    ++gamesPlayed;
    totalScore += finalScore;
    bestScore = std::max(bestScore, finalScore);
    // Must come before currentMoves is cleared below, or the ended game's length would be lost.
    longestGame = std::max(longestGame, currentMoves);
    recentScores.push_back(finalScore);
    if (recentScores.size() > kRecentGames)
        recentScores.erase(recentScores.begin(),
                           recentScores.begin() + static_cast<std::ptrdiff_t>(recentScores.size() - kRecentGames));
    currentMoves = 0;
}

// Written by hand, byte for byte as the JSON library writes this object (the order of the
// fields kept), with no tree built: it is written after every move.
std::string StatsData::ToJson() const {
    std::string out;
    // The 21 per score is the longest 64-bit value, 20 characters with its sign, plus a comma.
    out.reserve(256 + 21 * recentScores.size());
    char digits[32];
    const auto number = [&](auto value) {
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
        out.append(digits, r.ptr);
    };
    const auto count = [&](const char* name, std::int64_t value) {
        // Only the first field finds the text empty and opens the object; the later ones put a
        // comma before their name.
        out += out.empty() ? "{\"" : ",\"";
        out += name;
        out += "\":";
        number(value);
    };
    count("gamesPlayed", gamesPlayed);
    count("bestScore", bestScore);
    count("totalScore", totalScore);
    count("linesCleared", linesCleared);
    count("blocksCleared", blocksCleared);
    count("longestGame", longestGame);
    count("boostsUsed", boostsUsed);
    count("continuesTaken", continuesTaken);
    out += ",\"secondsPlayed\":";
    if (std::isfinite(secondsPlayed)) {
        // The search for a point or exponent starts here, since the field names before it contain
        // an e. So 90 becomes 90.0 and 1e+20 stays as it is.
        const std::size_t at = out.size();
        number(secondsPlayed);
        // A whole number keeps its ".0", as the library writes it.
        if (out.find_first_of(".e", at) == std::string::npos) out += ".0";
    } else {
        out += "null";
    }
    out += ",\"recentScores\":[";
    for (std::size_t i = 0; i < recentScores.size(); ++i) {
        if (i) out += ',';
        number(recentScores[i]);
    }
    out += "]";
    count("currentMoves", currentMoves);
    out += '}';
    return out;
}

Expected<StatsData> StatsData::FromJson(std::string_view text) {
    // With exceptions off, text that does not parse gives a discarded value, which fails the
    // object check as well.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return Failure("it is not a JSON object");
    StatsData s;
    struct Count {
        const char* name;
        std::int64_t* field;
    };
    for (const Count& c :
         {Count{"gamesPlayed", &s.gamesPlayed}, Count{"bestScore", &s.bestScore}, Count{"totalScore", &s.totalScore},
          Count{"linesCleared", &s.linesCleared}, Count{"blocksCleared", &s.blocksCleared},
          Count{"longestGame", &s.longestGame}, Count{"boostsUsed", &s.boostsUsed},
          Count{"continuesTaken", &s.continuesTaken}, Count{"currentMoves", &s.currentMoves}}) {
        if (!j.contains(c.name)) continue;
        const auto& v = j[c.name];
        // A stored 3.0 is refused, being a float. A whole number above the signed 64-bit range
        // turns negative in the conversion and is refused too.
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0)
            return Failure(std::string("\"") + c.name + "\" is not a whole number of 0 or more");
        *c.field = v.get<std::int64_t>();
    }
    if (j.contains("secondsPlayed")) {
        const auto& v = j["secondsPlayed"];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
            return Failure("\"secondsPlayed\" is not a number of seconds");
        s.secondsPlayed = v.get<double>();
    }
    if (j.contains("recentScores")) {
        const auto& v = j["recentScores"];
        if (!v.is_array()) return Failure("\"recentScores\" is not a list");
        for (const auto& score : v) {
            if (!score.is_number_integer() || score.get<std::int64_t>() < 0)
                return Failure("\"recentScores\" holds something that is not a score");
            s.recentScores.push_back(score.get<std::int64_t>());
        }
        if (s.recentScores.size() > kRecentGames)
            s.recentScores.erase(s.recentScores.begin(),
                                 s.recentScores.end() - static_cast<std::ptrdiff_t>(kRecentGames));
    }
    return s;
}

// Rounds down to whole seconds, and a negative or NaN time counts as 0: 3599.9 gives 59:59, -5
// gives 0:00. Minutes are padded only behind an hour.
std::string FormatPlayTime(double seconds) {
    const auto total = static_cast<long long>(std::max(0.0, std::floor(seconds)));
    const long long h = total / 3600, m = total / 60 % 60, sec = total % 60;
    char buf[48];
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", h, m, sec);
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld", m, sec);
    return buf;
}
