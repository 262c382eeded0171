#include "screens/UI.h"

#include <cstdint>
#include <string>

#include "board/FieldController.h"
#include "gameflow/GameManager.h"
#include "gameflow/ProgressManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/rx/Frame.h"
#include "services/KSaveOrShareMedia.h"
#include "uikit/KButton.h"
#include "uikit/KTextValue.h"

namespace {

// A field of the record current at subscription, sampled once per frame into the label.
template <class Get> void Follow(KTextValue* label, ProgressManager* progress, Get get, Component* owner) {
    Ref<KTextValue> l(label);
    Ref<ProgressManager> p(progress);
    rx::EveryValueChanged([p, get] { return p ? get(p->ds) : std::int32_t{0}; })
        .Subscribe([l](const std::int32_t& v) {
            if (l) l->value.SetValue(static_cast<float>(v));
        })
        .AddTo(owner);
}

}  // namespace

UI* UI::Inst() { return FindInstance<UI>(); }

void UI::Init() { Rx(); }

void UI::Rx() {
    if (rxDone_) return;  // one set of subscriptions per HUD
    rxDone_ = true;
    Ref<UI> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            if (c.first == kUndoAction)
                self->BtnUndo();
            else if (c.first == kRestartAction)
                self->BtnRestart();
            else if (c.first == kShareAction)
                self->BtnShare();
        })
        .AddTo(this);
    ProgressManager* progress = need(ProgressManager::Inst(), "the progress record");
    if (!progress) return;
    if (KTextValue* score = need(KTextValue::FindText(kScoreLabel), std::string("the label ") + kScoreLabel))
        Follow(
            score, progress, [](const DataSave& ds) { return ds.score; }, this);
    if (KTextValue* best = need(KTextValue::FindText(kBestScoreLabel), std::string("the label ") + kBestScoreLabel))
        Follow(
            best, progress, [](const DataSave& ds) { return ds.bestScore; }, this);
}

void UI::BtnUndo() {
    FieldController* field = need(FieldController::Inst(), "the board controller");
    ProgressManager* progress = need(ProgressManager::Inst(), "the progress record");
    if (!field || !progress) return;
    // Nothing to undo: the board stays as it is (rebuilding it from the record would deal
    // the figures anew, and wipe a board the record does not hold yet, the tutorial's).
    if (!progress->CanBackMove()) return;
    field->ClearBlocks();
    progress->BackMove();
    field->SetStart();
}

void UI::BtnRestart() {
    if (GameManager* gm = need(GameManager::Inst(), "the game manager")) gm->RestartGame();
}

void UI::BtnShare() {
    Analytics::Send("click", {{"share", true}});
    if (KSaveOrShareMedia* share = need(KSaveOrShareMedia::Inst(), "the share service")) share->BtnShare();
}
