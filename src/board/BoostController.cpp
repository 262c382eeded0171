/*
 * Arms, shows and applies the two boosts on top of the board's own move steps.
 * FieldController::boostNum holds the armed boost for both classes: while it is not 0, DownBlock
 * acts on presses and the board's tracing ignores them. A use spawns or marks a block, runs the
 * board's removal steps, lowers the count in the progress record and saves. The watch on the
 * counts then refreshes the buttons through ViewBoostBtn, which also disarms a boost with no uses
 * left.
 */
#include "board/BoostController.h"

#include <string>

#include "board/Actions.h"
#include "board/Cell.h"
#include "board/Singletons.h"
#include "gameflow/ProgressManager.h"
#include "gameflow/Setting.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/rx/Frame.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/KSound.h"
#include "uikit/KButton.h"

namespace {
// Without a settings asset in the scene the boosts still work, in the asset's defaults.
SettingsBase Settings() {
    const Setting* s = Setting::Inst();
    return s && s->settings ? *s->settings : SettingsBase{};
}
}  // namespace

BoostController* BoostController::Inst() { return FindInstance<BoostController>(); }

void BoostController::Rx() {
    FieldController* board = NeedInst<FieldController>("setting up the boosts");
    ProgressManager* pm = NeedInst<ProgressManager>("setting up the boosts");
    if (!board || !pm) return;
    board->inputEvent.Subscribe([this](const FieldController::CellEvent& e) { DownBlock(e); }).AddTo(this);
    KButton::onClick()
        .Subscribe([this](const KButton::Click& c) {
            if (const int num = actions::BoostOf(c.first)) BtnClickBoost(num);
        })
        .AddTo(this);
    // The count is read through the manager at each check, and 0 stands in once the manager is
    // gone.
    const Ref<ProgressManager> record(pm);
    rx::EveryValueChanged([record] {
        return record ? record->ds.boost1 : 0;
    }).Subscribe([this](const std::int32_t&) {
          ViewBoostBtn();
      }).AddTo(this);
    rx::EveryValueChanged([record] {
        return record ? record->ds.boost2 : 0;
    }).Subscribe([this](const std::int32_t&) {
          ViewBoostBtn();
      }).AddTo(this);
}

void BoostController::BtnClickBoost(int num) {
    FieldController* board = NeedInst<FieldController>("arming a boost");
    if (!board) return;
    // One number holds the state, so two boosts can't be armed together: with 1 armed, a tap on 2
    // switches to 2 and a tap on 1 gives 0.
    board->boostNum.SetValue(board->boostNum.Value() == num ? 0 : num);
    ViewBoostBtn();
}

void BoostController::ViewBoostBtn() {
    FieldController* board = NeedInst<FieldController>("showing the boost buttons");
    ProgressManager* pm = NeedInst<ProgressManager>("showing the boost buttons");
    if (!board || !pm) return;
    const SettingsBase settings = Settings();
    // Turns the boost number into a list index: boost 2 gives 1, and no boost gives -1, which
    // matches no entry.
    int armed = board->boostNum.Value() - 1;
    if (colorTweens_.size() < boostBtnSetList.size()) colorTweens_.resize(boostBtnSetList.size());
    for (std::size_t i = 0; i < boostBtnSetList.size(); ++i) {
        const BoostBtnSet& set = boostBtnSetList[i];
        const int index = static_cast<int>(i);
        bool enabled = true;
        // Entries after the first two have no count and stay enabled.
        if (index < 2) {
            const std::int32_t count = index == 0 ? pm->ds.boost1 : pm->ds.boost2;
            if (Text* t = set.countText.Get()) t->text = std::to_string(count);
            // A count below 0 only comes from a damaged record: it is used up, not endless.
            enabled = count > 0;
        }
        Image* icon = set.icon.Get();
        // A colour tween still running would overwrite the used-up colour set directly below, or
        // compete with the new tween.
        colorTweens_[i].Kill();
        if (enabled) {
            if (Button* b = set.btn.Get()) b->interactable = true;
            if (icon) {
                const Ref<Image> target(icon);
                colorTweens_[i] =
                    Tween::To<Color>([target] { return target ? target->color : Color{}; },
                                     [target](Color c) {
                                         if (target) target->color = c;
                                     },
                                     index == armed ? settings.selectedColor : settings.defaultColor, settings.timeA)
                        .Unscaled()
                        .Target(icon->gameObject());
            }
        } else {
            if (Button* b = set.btn.Get()) b->interactable = false;
            if (icon) {
                Color c = settings.defaultColor;
                c.a = kUsedUpAlpha;
                icon->color = c;
            }
            // A used-up boost must not stay armed: the board would go on ignoring traces while
            // presses on cells do nothing here.
            if (index == armed) {
                board->boostNum.SetValue(0);
                armed = -1;
            }
        }
    }
}

void BoostController::DownBlock(const FieldController::CellEvent& e) {
    Cell* cell = e.first.Get();
    if (!cell || e.second != Cell::kCodePress) return;
    FieldController* board = NeedInst<FieldController>("using a boost");
    ProgressManager* pm = NeedInst<ProgressManager>("using a boost");
    if (!board || !pm || board->boostNum.Value() == 0) return;
    const int boost = board->boostNum.Value();
    // The armed boost is disarmed once a frame when used up; presses before that (two in
    // one frame) find no use left and do nothing.
    const std::int32_t left = boost == 1 ? pm->ds.boost1 : boost == 2 ? pm->ds.boost2 : 0;
    if (left <= 0) return;
    if (boost == 1 && !cell->isFilled) {
        // Has to come before the removal steps, because it copies the current score to lastScore
        // and those steps may add points.
        board->PrepareSlotZeroMove();
        // SpawnBlock marks the cell filled at once, so the line search below counts the new block.
        board->SpawnBlock(cell);
        // The new block may complete lines: they go and score as in a move; the block
        // itself scores nothing.
        board->FindLineBlockRemove();
        board->RemoveModBlocks();
        board->MoveModBlocks();
        // Lowered before SaveMove, so the count is already the new one when the move is saved.
        pm->ds.boost1 -= 1;
        // One commit for the move's writes, as a figure's move (FieldController).
        static_cast<void>(Host::Store().Group([&] {
            pm->SaveMove();
            board->moveResolved.OnNext(
                {FieldController::MoveResolved::Kind::AddBlock, board->linesFound, board->blocksRemoved});
            board->CheckLose();
        }));
        KSound::Play(clips::kBoostAdd);
        Analytics::Send("click", {{"boostAdd", true}});
    } else if (boost == 2 && cell->isFilled) {
        Block* block = board->GetBlockToPos(cell->pos);
        if (!block) return;
        board->PrepareSlotZeroMove();
        block->isModRemove = true;
        // A single marked block is below the two that RemoveModBlocks needs for points, sound and
        // vibration, so this use scores nothing and plays its own sound below.
        board->RemoveModBlocks();
        // No block shifts here, so occupancy is recomputed directly; without this the emptied cell
        // would still count as filled.
        board->ClearCellsWithoutBlock();
        pm->ds.boost2 -= 1;
        static_cast<void>(Host::Store().Group([&] {
            pm->SaveMove();
            board->moveResolved.OnNext({FieldController::MoveResolved::Kind::RemoveBlock, 0, 0});
        }));
        KSound::Play(clips::kBoostDestroy);
        Analytics::Send("click", {{"boostRemove", true}});
    }
}
