// The player's progress record: scores, the board of the running game, the figures on
// offer, the boost counts and the one-step undo. Fields in declaration order, which is
// also their order in the stored form (see DataSaveCodec); their initial values are those
// of a new record.
#pragma once

#include "gameflow/BlockData.h"
#include "platform/nrbf/RecordList.h"

#include <cstdint>

struct DataSave {
    std::int32_t version = 1;  // format version of the record; written, never read
    std::int32_t countLaunch = 1;
    std::int32_t boost1 = 3;
    std::int32_t boost2 = 3;
    std::int32_t bestScore = 0;
    std::int32_t score = 0;
    std::int32_t lastScore = 0;
    bool isContinueGame = true;
    // Entries 0 and 1: the figures on offer; entry 2: the figure of the last saved move.
    RecordList<std::int32_t> idFigures;
    std::int32_t lastPastNumFigures = 0;
    bool isBackMoveNow = false;
    bool isCanContinueScreen = true;
    RecordList<BlockData> blocksCurrent;
    RecordList<BlockData> blocksPrevious;
    float adsShowK = 1.0f;

    DataSave();  // a new record: idFigures holds 0, 0, 0

    // Field by field, list capacities and change counters included (so it tells two
    // records apart exactly when their stored forms differ; a NaN adsShowK never equals).
    bool operator==(const DataSave&) const = default;
};
