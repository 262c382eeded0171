/*
 * Sets up the tutorial of a first Game scene start and takes its hints away again. Init either
 * hides the hints and stops, or listens for placed figures, shows the hints, has SetBoard build
 * the prepared position and stores the flag that makes later starts take the short way.
 * PreparedBoard and the two offered figures belong together: the figures fill its gaps, so a
 * change to either needs the other checked.
 */
#include "screens/TutorialController.h"

#include <string>

#include "board/Field.h"
#include "board/FieldController.h"
#include "board/FigureController.h"
#include "board/Singletons.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/rx/MessageBus.h"
#include "platform/store/KeyValueStore.h"

TutorialController* TutorialController::Inst() { return FindInstance<TutorialController>(); }

const std::vector<Vector2Int>& TutorialController::PreparedBoard() {
    // Built on the first call and then shared, so the returned reference stays valid for the whole
    // run.
    static const std::vector<Vector2Int> cells = [] {
        std::vector<Vector2Int> out;
        // Row by row from the top: the gaps are (2, 5), (6, 5); (1..3, 4), (6, 4); (6, 3), (7, 3).
        const std::pair<int, std::vector<int>> rows[] = {
            {5, {0, 1, 3, 4, 5, 7, 8, 9}},
            {4, {0, 4, 5, 7, 8, 9}},
            {3, {0, 1, 2, 3, 4, 5, 8, 9}},
        };
        for (const auto& [y, xs] : rows)
            for (int x : xs) out.push_back({x, y});
        return out;
    }();
    return cells;
}

std::vector<Vector2Int> TutorialController::CellsOf(int id, Vector2Int offset) {
    std::vector<Vector2Int> out;
    // An unknown id gives an empty list. The matrix indices grow with the board's coordinates: at
    // offset (6, 3), m[1][0] covers (6, 4) and m[0][1] covers (7, 3).
    if (const Figure* f = FigureController::GetFigureForID(id))
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (f->m[y][x] == 1) out.push_back({offset.x + x, offset.y + y});
    return out;
}

// An absent key reads as 0, so a fresh installation counts as not shown.
bool TutorialController::IsShownStored() { return Host::Store().GetInt(kShownKey, 0) != 0; }

void TutorialController::Init() {
    if (IsShownStored()) {
        HideBlockImage();
        return;
    }
    // The first placed figure makes this 1 and the hints stay; the second makes it 2 and they go.
    placed_ = 0;
    Ref<TutorialController> self(this);
    rx::MessageBus::Default()
        .Receive<MsgBase>()
        .Where([](const MsgBase& m) { return m.id == KShareData::MSG_TUTORIAL_ADD_FIGURE; })
        .Subscribe([self](const MsgBase&) {
            if (!self) return;
            // From the second placed figure on, the hints have done their job.
            if (++self->placed_ > 1) self->HideBlockImage();
        })
        .AddTo(this);
    for (const Ref<GameObject>& hint : blockImageObjList)
        if (GameObject* o = hint.Get()) o->SetActive(true);
    SetBoard();
    running_ = true;
    Host::Store().SetInt(kShownKey, 1);
    Log::Info("Tutorial: the prepared board is set up");
}

void TutorialController::SetBoard() {
    FieldController* board = NeedInst<FieldController>("setting the tutorial board up");
    Field* field = NeedInst<Field>("setting the tutorial board up");
    if (!board || !field) return;
    // Wiped first, so that only prepared blocks remain and the gaps are where the two figures need
    // them.
    board->ClearBlocks();
    board->SetFigure(0, kFigureSlot0);
    board->SetFigure(1, kFigureSlot1);
    for (Vector2Int pos : PreparedBoard())
        if (Cell* cell = field->GetCellToPos(pos)) board->SpawnBlock(cell);
    // The record in memory follows the board on screen, so the first move keeps the
    // prepared board as its "before" and an undo of it shows the prepared board again.
    if (ProgressManager* progress = NeedInst<ProgressManager>("keeping the tutorial board in the record")) {
        progress->SaveBlocks();
        DataSave& ds = progress->ds;
        // Index 1 is written below, so a record with fewer than two entries keeps its figures as
        // they are.
        if (ds.idFigures.Count() >= 2) {
            ds.idFigures.Set(0, kFigureSlot0);
            ds.idFigures.Set(1, kFigureSlot1);
        }
    }
}

void TutorialController::HideBlockImage() {
    for (const Ref<GameObject>& hint : blockImageObjList)
        if (GameObject* o = hint.Get()) o->SetActive(false);
}

bool TutorialController::HintsShown() const {
    for (const Ref<GameObject>& hint : blockImageObjList)
        if (const GameObject* o = hint.Get(); o && o->activeSelf()) return true;
    return false;
}
