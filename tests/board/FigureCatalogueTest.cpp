// The figure catalogue against pictures of the figures as a player sees them on screen
// (top row first), and its lookups and random deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/FigureController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace {
using Cells = std::set<std::pair<int, int>>;  // (x, y), y = 0 at the bottom

// In a row, '#' is a filled cell and any other character is empty.
struct Picture {
    int id;
    std::vector<std::string> rows;  // as seen on screen: the top row first
};

// The order matters: the catalogue test compares entry i here with FigureController::figures[i],
// so a new figure needs its picture at the same index.
const std::vector<Picture> kPictures = {
    {100, {"#", "#", "#", "#"}}, {101, {"####"}},           {200, {"##", "#.", "#."}}, {201, {"###", "..#"}},
    {202, {".#", ".#", "##"}},   {203, {"#..", "###"}},     {300, {"##", ".#", ".#"}}, {301, {"..#", "###"}},
    {302, {"#.", "#.", "##"}},   {303, {"###", "#.."}},     {400, {"###", ".#."}},     {401, {".#", "##", ".#"}},
    {402, {".#.", "###"}},       {403, {"#.", "##", "#."}}, {500, {"#.", "##", ".#"}}, {501, {".##", "##."}},
    {600, {".#", "##", "#."}},   {601, {"##.", ".##"}},     {700, {"##", "##"}},
};

Cells FromPicture(const Picture& p) {
    Cells out;
    // Pictures list the top row first while y counts from the bottom, so row r becomes y = h - 1 -
    // r. For 200 (h = 3) the top row "##" gives (0, 2) and (1, 2), and the rows below give (0, 1)
    // and (0, 0).
    const int h = static_cast<int>(p.rows.size());
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < static_cast<int>(p.rows[r].size()); ++x)
            if (p.rows[r][x] == '#') out.insert({x, h - 1 - r});
    return out;
}

// Every cell of the matrix, checked: 1 exactly on the figure's cells, 0 elsewhere.
Cells FromMatrix(const Figure& f) {
    Cells out;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // A value other than 0 or 1 is reported but not collected, so the comparison of the
            // sets still runs. The matrix is indexed row first, with row 0 at the bottom.
            EXPECT_TRUE(f.m[y][x] == 0 || f.m[y][x] == 1) << f.id << " at (" << x << ", " << y << ")";
            if (f.m[y][x] == 1) out.insert({x, y});
        }
    return out;
}

// Shifts the set so that its smallest x and y are 0, which makes shapes comparable wherever they
// lie. The start value 99 is above any coordinate used here, and an empty set comes back empty.
Cells Normalised(const Cells& cells) {
    int minX = 99, minY = 99;
    for (auto [x, y] : cells) minX = std::min(minX, x), minY = std::min(minY, y);
    Cells out;
    for (auto [x, y] : cells) out.insert({x - minX, y - minY});
    return out;
}

// A quarter turn clockwise as seen on screen (y up): (x, y) -> (y, -x).
Cells TurnedClockwise(const Cells& cells) {
    // The turn makes y negative, so the result is shifted back: 101 is (0..3, 0), turns into (0,
    // 0..-3) and is normalised to (0, 0..3), which is 100.
    Cells out;
    for (auto [x, y] : cells) out.insert({y, -x});
    return Normalised(out);
}

// Negating x flips left and right; the shift then brings the negative columns back to 0.
Cells Mirrored(const Cells& cells) {
    Cells out;
    for (auto [x, y] : cells) out.insert({-x, y});
    return Normalised(out);
}

// A missing id fails the test but still yields a valid reference, the empty placeholder, so the
// caller can carry on without a null check.
const Figure& ById(int id) {
    const Figure* f = FigureController::GetFigureForID(id);
    EXPECT_NE(f, nullptr) << id;
    return f ? *f : FigureController::Placeholder();
}
}  // namespace

TEST(FigureCatalogue, MatchesThePicturesCellByCellInAscendingIdOrder) {
    // This has to be an assert: the loop indexes figures by the size of kPictures and would read
    // past the end of a shorter catalogue.
    ASSERT_EQ(FigureController::figures.size(), kPictures.size());
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        const Figure& f = FigureController::figures[i];
        EXPECT_EQ(f.id, kPictures[i].id) << "index " << i;
        const Cells cells = FromMatrix(f);
        EXPECT_EQ(cells, FromPicture(kPictures[i])) << "figure " << f.id;
        // Normalised: the cells touch row 0 and column 0.
        EXPECT_EQ(cells, Normalised(cells)) << "figure " << f.id;
    }
}

TEST(FigureCatalogue, OrientationsFollowInClockwiseQuarterTurnsAndTheLShapesMirrorEachOther) {
    const std::vector<std::vector<int>> families = {
        {100, 101}, {200, 201, 202, 203}, {300, 301, 302, 303}, {400, 401, 402, 403}, {500, 501}, {600, 601}, {700}};
    std::set<Cells> distinct;
    for (const auto& family : families)
        for (std::size_t k = 0; k < family.size(); ++k) {
            const Cells here = FromMatrix(ById(family[k]));
            // The modulo closes the circle, so the last orientation must turn into the first.
            // Two-member families repeat after a half turn, and the square turns into itself.
            const Cells next = FromMatrix(ById(family[(k + 1) % family.size()]));
            EXPECT_EQ(TurnedClockwise(here), next) << family[k] << " turned clockwise";
            distinct.insert(here);
        }
    EXPECT_EQ(distinct.size(), 19u);
    EXPECT_EQ(Mirrored(FromMatrix(ById(200))), FromMatrix(ById(300)));
    EXPECT_EQ(Mirrored(FromMatrix(ById(500))), FromMatrix(ById(600)));
}

TEST(FigureCatalogue, LooksFiguresUpById) {
    // None of these ids exists, and 104 also shows that a gap between two families is not rounded
    // to a neighbour.
    EXPECT_EQ(FigureController::GetFigureForID(0), nullptr);
    EXPECT_EQ(FigureController::GetFigureForID(104), nullptr);
    EXPECT_EQ(FigureController::GetFigureForID(-100), nullptr);
    const Figure* square = FigureController::GetFigureForID(700);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square, &FigureController::figures.back());  // the catalogue entry itself, shared
    EXPECT_EQ(FromMatrix(*square), (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(FigureController::Placeholder().id, 0);
    EXPECT_TRUE(FromMatrix(FigureController::Placeholder()).empty());
}

TEST(FigureCatalogue, RandomDealAvoidsTheExceptionsAndReachesEveryOtherFigure) {
    Engine engine{EngineOptions{11}};
    struct Case {
        std::vector<int32_t> exceptions;
        std::size_t reachable;
    };
    for (const Case& c : {Case{{402, 302}, 17}, Case{{0, 0}, 19}, Case{{}, 19}}) {
        std::set<int> seen;
        // With uniform draws each of 19 figures comes up about 158 times in 3000, so a reachable
        // one is practically certain to be seen.
        for (int i = 0; i < 3000; ++i) {
            const Figure* f = FigureController::GetRandomFigure(c.exceptions);
            ASSERT_NE(f, nullptr);
            // Only the first case excludes real figures. No figure has id 0, so {0, 0} excludes
            // nothing and all 19 stay reachable.
            if (c.exceptions.size() == 2 && c.exceptions[0] != 0) {
                ASSERT_NE(f->id, 402);
                ASSERT_NE(f->id, 302);
            }
            seen.insert(f->id);
        }
        EXPECT_EQ(seen.size(), c.reachable);
    }
}

TEST(FigureCatalogue, RandomDealGivesUpAfterAHundredDrawsWithTheLastOne) {
    Engine engine{EngineOptions{5}};
    std::vector<int32_t> all;
    for (const Figure& f : FigureController::figures) all.push_back(f.id);

    // What 100 uniform draws give, and where the generator stands after them.
    Random::Seed(1234);
    int last = -1;
    for (int i = 0; i < 100; ++i) last = Random::Range(0, FigureController::kFigureCount);
    // The next raw number serves as a fingerprint of the generator's state: it matches below only
    // if GetRandomFigure used up exactly 100 draws.
    const uint32_t after = Random::Next();

    Random::Seed(1234);
    const Figure* f = FigureController::GetRandomFigure(all);
    EXPECT_EQ(f, &FigureController::figures[static_cast<std::size_t>(last)]);
    EXPECT_EQ(Random::Next(), after);

    // Without exceptions every draw is made as well.
    Random::Seed(1234);
    // An empty list does not stop at the first draw: it also runs through all 100 and returns the
    // last. Cutting this short would shift all later random numbers for a given seed.
    EXPECT_EQ(FigureController::GetRandomFigure({}), f);
    EXPECT_EQ(Random::Next(), after);

    // With exceptions that do not hit, the first draw is taken.
    Random::Seed(1234);
    // The expected figure is drawn by hand first, then the seed is set again so that the call
    // starts from the same state.
    const int first = Random::Range(0, FigureController::kFigureCount);
    Random::Seed(1234);
    EXPECT_EQ(FigureController::GetRandomFigure({0, 0}), &FigureController::figures[static_cast<std::size_t>(first)]);
}
