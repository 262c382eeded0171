// The play screen's heads-up display. It draws nothing itself: it keeps the bound labels
// "score" and "best_score" in step with the progress record and carries out three
// buttons of the click stream.
//
//   Init() -> Rx(), once per scene start (the game manager's start sequence, after the
//   board controller). Rx(), in this order, everything tied to this component's lifetime:
//     1. the click stream: "undo_move" -> ClearBlocks, BackMove, SetStart (the board is
//        rebuilt from the record after the two stored boards were exchanged; an undo
//        with nothing to undo (ProgressManager::CanBackMove) leaves the board and the
//        figures on offer as they are);
//        "restart" -> GameManager::RestartGame; "share" -> the analytics event "click"
//        {"share": true}, then KSaveOrShareMedia::BtnShare. The id is not read.
//     2. the label "score" follows ds.score, sampled once per frame (the current value at
//        once, then every change a later frame sees);
//     3. the label "best_score" follows ds.bestScore the same way.
// The labels count to a new value themselves (KTextValue).
#pragma once

#include "platform/engine/Component.h"
#include "uikit/KNeed.h"

class UI : public Component {
public:
    static constexpr const char* kUndoAction = "undo_move";
    static constexpr const char* kRestartAction = "restart";
    static constexpr const char* kShareAction = "share";
    static constexpr const char* kScoreLabel = "score";
    static constexpr const char* kBestScoreLabel = "best_score";

    // The live instance, else the first active one in the loaded scenes.
    static UI* Inst();

    UI() { need.SetOwner(this); }
    UI(const UI& other) : Component(other) { need.SetOwner(this); }

    void Init();
    void Rx();

    void BtnUndo();
    void BtnRestart();
    void BtnShare();

private:
    bool rxDone_ = false;
    KNeed need;
};
