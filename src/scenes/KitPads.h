// Sections of the kit's show scene, each laid out inside the area it is given (anchored
// to its edges, so any size of area works):
// - BuildKitPads: two buttons and two pads that slide in from the left and the right;
//   each button toggles its pad and opening one closes the other (KPad, KPadController);
// - BuildKitTouchPad: a touch surface with a dot that follows the finger and a line that
//   prints the press, drag and release positions (KTouchPad, local coordinates);
// - BuildKitPopups: five buttons that open the ad offer popup with kinds 0 … 4 (reward
//   30, cost 50, coins 20) and a count of the offers accepted (KAdsPopup).
#pragma once

class GameObject;

namespace scenes {

struct KitPadsLayout {
    static constexpr const char* kLeftPad = "kit_pad_left";
    static constexpr const char* kRightPad = "kit_pad_right";
    static constexpr float kPanelWidth = 340;
    static constexpr float kTitle = 80;     // the caption band at the top of an area
    static constexpr float kButtons = 170;  // the button band at the bottom
};

struct KitPopupsLayout {
    static constexpr const char* kOpenAction = "kit_popup_open";  // id: the kind
    static constexpr int kKinds = 5;
    static constexpr int kReward = 30;
    static constexpr int kCost = 50;
    static constexpr int kCoin = 20;
    static constexpr int kCanvasOrder = 30;  // over every section
    static constexpr const char* kAcceptedLabel = "KitPopupAccepted";
};

void BuildKitPads(GameObject* area);
void BuildKitTouchPad(GameObject* area);
void BuildKitPopups(GameObject* area);

// The three sections stacked on one canvas: the scene the kit's pieces are tried in.
void BuildKitSectionsScene();

}  // namespace scenes
