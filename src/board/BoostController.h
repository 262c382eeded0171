// The two boosts and their buttons under the board: the fill boost (1) puts one block on
// an empty cell, the remove boost (2) takes one block off. A button's tap arms its boost
// or, when it is the armed one, disarms it; while a boost is armed a press on a cell
// applies it instead of tracing, and it stays armed until disarmed or its count reaches
// 0. Each use is a saved move that can be undone (the count is not given back).
#pragma once

#include <cstdint>
#include <vector>

#include "board/FieldController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

class Button;
class Image;
class Text;

class BoostController : public Component {
public:
    struct BoostBtnSet {
        Ref<Button> btn;      // its kit button's action is actions::Boost(1) or Boost(2)
        Ref<Image> icon;      // coloured by state
        Ref<Text> countText;  // the uses left
    };

    static constexpr float kUsedUpAlpha = 0.33f;

    static BoostController* Inst();

    std::vector<BoostBtnSet> boostBtnSetList;  // entry 0 = fill boost, entry 1 = remove boost

    // Cell presses -> DownBlock; the boost buttons' taps -> BtnClickBoost; a once-per-frame
    // watch of both counts of the record held now -> ViewBoostBtn. Tied to this
    // component's lifetime; set up once per game scene, after the board's own Rx.
    void Rx();
    void Init() { Rx(); }
    // Arms boost num, or disarms it when it is the armed one.
    void BtnClickBoost(int num);
    // Counts, interactable switches and icon colours; a used-up boost that is armed is
    // disarmed here.
    void ViewBoostBtn();
    // Applies the armed boost to a pressed cell.
    void DownBlock(const FieldController::CellEvent& e);

private:
    std::vector<Tween> colorTweens_;
};
