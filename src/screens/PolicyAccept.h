// The privacy-policy consent. Until the player has accepted the policy once, a consent
// panel covers the screen and game time stands still; the panel holds a checkbox and a
// confirm button that shows only while the box is ticked. Confirming stores the
// acceptance for good ("policy_accept" = 1; its mere presence counts), lets time run
// again, posts MSG_ACCEPT_LICENCE (1) and removes the panel and this component.
//
// When it starts: with "policy_accept" in the store it removes itself. Otherwise the
// panel is made from policyTemplate under `path` (its own object when unset); its first
// Button is the confirm button and its first Toggle the checkbox.
//
// Time stands still through a KTimeStop hold, not by writing the time scale: whoever else
// sets the scale (the start screen when it wakes, a window closing) cannot start the game
// under the panel, and letting go after the confirm gives time back unless another window
// still holds it, so no frozen screen is left behind. The scene draws the panel above
// everything else of it, the splash included (see StartScene).
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Subscription.h"

class Button;
class GameObject;
class Toggle;

class PolicyAccept : public Component {
public:
    static constexpr const char* kStoreKey = "policy_accept";
    static constexpr const char* kWindowName = "consent";

    // Whether a consent panel shows now (in any loaded scene).
    static bool Showing();

    Ref<GameObject> path;  // parent of the panel; unset: this object
    PrefabRef policyTemplate;

    // The made panel while it lives.
    GameObject* Panel() const { return panel_.Get(); }
    Button* ConfirmButton() const { return yesBtn.Get(); }
    Toggle* AcceptToggle() const { return toggleAccept.Get(); }
    float TimeScaleBefore() const { return timeScaleTemp; }

    void BtnConfirm();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Ref<Button> yesBtn;
    Ref<Toggle> toggleAccept;
    float timeScaleTemp = 1;
    Ref<GameObject> panel_;
    Subscription toggleLink_;
    Subscription clickLink_;
};
