// The rate-us dialog built in code: a dimmed screen (a press on it closes the dialog), a
// slate card under a star badge with the question, five stars drawn in code, the confirm
// button (hidden until a star is tapped) and "no, thanks"; over the card, the feedback
// panel with its text field, back and send. Texts in English and Russian. AddRateUs puts
// the opener that shows it from the sixth start on (services/KOpener) into a scene.
#pragma once

#include "platform/engine/Prefab.h"

class GameObject;
class KOpener;

namespace scenes {

struct RateUsLayout {
    static constexpr int kOrder = 26;  // over every window of a scene
    static constexpr float kCardWidth = 860;
    static constexpr float kCardHeight = 1000;
    static constexpr float kBadge = 180;  // the round badge over the card's top edge
    static constexpr float kCardY = 120;
    static constexpr float kStar = 132;      // one star's side
    static constexpr float kStarStep = 150;  // centre to centre
};

// The kit buttons' actions (the script's tap-action) and the objects the script's
// tap-object reaches: "Star1" … "Star5", "FeedbackInput".
struct RateUsActions {
    static constexpr const char* kConfirm = "rate_us_confirm";
    static constexpr const char* kNo = "rate_us_no";
    static constexpr const char* kBack = "rate_us_back";
    static constexpr const char* kSend = "rate_us_send";
};

// The dialog's template: every call builds it anew under the given root.
PrefabRef RateUsDialogTemplate();

// An object "RateUs" under parent (a root canvas of its own when parent is null; a nested
// canvas sorting itself above its parent's windows otherwise) carrying a KOpener with the
// dialog's template, the dialog to be made under that object.
KOpener* AddRateUs(GameObject* parent = nullptr);

}  // namespace scenes
