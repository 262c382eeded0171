// The Game scene played like a player plays it: traces over cells, taps on the boost
// buttons, all through the pointer event system; plus the undo the HUD will offer, and the
// record as the store holds it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/BoardGame.h"
#include "board/BoostController.h"
#include "gameflow/DataSaveCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/TapButton.h"
#include "uikit/KButton.h"

namespace movestest {

using Cells = std::vector<Vector2Int>;

inline Cells SortedCells(Cells c) {
    std::sort(c.begin(), c.end(), [](Vector2Int a, Vector2Int b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return c;
}

class MovesGame : public boardtest::BoardGame {
public:
    using BoardGame::BoardGame;

    // A tap on the scene's button with that action: down and up on its centre.
    void Tap(const std::string& action) {
        if (testsupport::TapButton(input, action)) Step(2);
    }
    // A press on one cell and its release, as a boost is used.
    void PressCell(int x, int y) {
        Press(x, y);
        Release();
    }
    // The undo of the HUD: the record steps back, the board is rebuilt from it.
    void Undo() {
        progress().BackMove();
        board().ClearBlocks();
        board().SetStart();
        Step();
    }

    Cells Blocks() const {
        Cells out;
        for (const Ref<Block>& b : board().blocks)
            if (b) out.push_back(b->pos);
        return SortedCells(out);
    }
    int Offered(int slot) const { return board().haveFigures[static_cast<std::size_t>(slot)]->id; }

    // The record decoded from the text the store holds.
    std::optional<DataSave> Stored() const {
        const std::string text = Host::Store().GetString(progress().dataName, "");
        auto decoded = DataSaveCodec::FromBase64(text);
        if (!decoded) return std::nullopt;
        return decoded->record;
    }
    BoostController& boosts() const { return *BoostController::Inst(); }
};

// The record's contents, field by field (list bookkeeping aside).
inline void ExpectSameRecord(const DataSave& a, const DataSave& b) {
    EXPECT_EQ(a.boost1, b.boost1);
    EXPECT_EQ(a.boost2, b.boost2);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.lastScore, b.lastScore);
    EXPECT_EQ(a.bestScore, b.bestScore);
    EXPECT_EQ(a.isContinueGame, b.isContinueGame);
    EXPECT_EQ(a.isBackMoveNow, b.isBackMoveNow);
    EXPECT_EQ(a.lastPastNumFigures, b.lastPastNumFigures);
    auto ids = [](const DataSave& d) {
        std::vector<int> v;
        for (int i = 0; i < d.idFigures.Count(); ++i) v.push_back(d.idFigures[i]);
        return v;
    };
    auto cells = [](const RecordList<BlockData>& l) {
        std::vector<std::pair<int, int>> v;
        for (int i = 0; i < l.Count(); ++i) v.emplace_back(l[i].posX, l[i].posY);
        return v;
    };
    EXPECT_EQ(ids(a), ids(b));
    EXPECT_EQ(cells(a.blocksCurrent), cells(b.blocksCurrent));
    EXPECT_EQ(cells(a.blocksPrevious), cells(b.blocksPrevious));
}

}  // namespace movestest
