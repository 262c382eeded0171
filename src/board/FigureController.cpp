/*
 * Holds the fixed figure table and answers two kinds of request from it: a random draw that avoids
 * given ids, and a lookup by id. Both return pointers into the static table, so callers own
 * nothing and may compare figures by address. The empty placeholder lives outside the table, so
 * neither request can return it.
 */
#include "board/FigureController.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

// Rows as stored: row 0 (the bottom row on screen) first, x ascending within a row.
const std::array<Figure, FigureController::kFigureCount> FigureController::figures{{
    {100, {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}},
    {101, {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {200, {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}}},
    {201, {{0, 0, 1, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {202, {{1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}}},
    {203, {{1, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {300, {{0, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}}},
    {301, {{1, 1, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {302, {{1, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
    {303, {{1, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {400, {{0, 1, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {401, {{0, 1, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}}},
    {402, {{1, 1, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {403, {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
    {500, {{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
    {501, {{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {600, {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}}},
    {601, {{0, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {700, {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
}};

FigureController* FigureController::Inst() { return FindInstance<FigureController>(); }

const Figure& FigureController::Placeholder() {
    static const Figure none{};
    return none;
}

// With two different catalogue ids excluded, 17 of the 19 figures end the loop, so it rarely runs
// more than a few times. The cap matters when the list covers the whole catalogue, which would
// otherwise loop forever.
const Figure* FigureController::GetRandomFigure(const std::vector<std::int32_t>& exceptions) {
    const Figure* result = nullptr;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Valid indexes are 0 to 18, so this relies on Range leaving out its upper bound.
        result = &figures[static_cast<std::size_t>(Random::Range(0, kFigureCount))];
        const int id = result->id;
        if (!exceptions.empty() &&
            std::none_of(exceptions.begin(), exceptions.end(), [id](std::int32_t e) { return e == id; }))
            break;
    }
    return result;
}

const Figure* FigureController::GetFigureForID(int id) {
    // Iterating by reference matters: the returned address must be that of the table entry, not of
    // a loop copy.
    for (const Figure& f : figures)
        if (f.id == id) return &f;
    return nullptr;
}
