/*
 * Asks for consent once, using a stored key to remember the answer between runs. Start either
 * removes the component or stops time, builds the panel and wires it. The checkbox listener then
 * shows or hides the button, and the button's listener runs BtnConfirm, which undoes what Start
 * set up.
 */
#include "screens/PolicyAccept.h"

#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/rx/MessageBus.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "services/KLab.h"
#include "uikit/KTimeStop.h"

bool PolicyAccept::Showing() {
    // The test is activeInHierarchy, so a panel that exists under a switched-off parent does not
    // count as showing.
    for (PolicyAccept* p : Engine::Current().FindAll<PolicyAccept>())
        if (const GameObject* panel = p->Panel(); panel != nullptr && panel->activeInHierarchy()) return true;
    return false;
}

void PolicyAccept::Start() {
    if (Host::Store().HasKey(kStoreKey)) {
        Destroy(this);
        return;
    }
    if (!policyTemplate) {
        Log::Error("PolicyAccept: no consent panel template; the policy is not asked for");
        Destroy(this);
        return;
    }
    GameObject* parent = path ? path.Get() : gameObject();
    timeScaleTemp = Engine::Current().clock.timeScale;
    // Time is held only after both early exits, so a component that removes itself leaves no hold
    // behind.
    KTimeStop::Hold(this, true);

    GameObject* panel = KLab::SpawnObj(*policyTemplate, parent, {}, Vector3::One(), true);
    panel->SetActive(true);
    panel_ = panel;
    yesBtn = panel->GetComponentInChildren<Button>(true);
    toggleAccept = panel->GetComponentInChildren<Toggle>(true);
    if (!yesBtn || !toggleAccept) {
        Log::Error("PolicyAccept: the consent panel needs a button and a checkbox; it is left open");
        return;
    }
    // Button and box are reset before the listeners go on, so the panel opens unticked with no
    // button, whatever state the template was saved in.
    yesBtn->gameObject()->SetActive(false);
    toggleAccept->SetIsOn(false);
    Ref<PolicyAccept> self(this);
    toggleLink_ = toggleAccept->onValueChanged.AddListener([self](bool on) {
        if (self && self->yesBtn) self->yesBtn->gameObject()->SetActive(on);
    });
    clickLink_ = yesBtn->onClick.AddListener([self] {
        if (self) self->BtnConfirm();
    });
}

void PolicyAccept::BtnConfirm() {
    // The panel reference is emptied further down, so a second call finds nothing to confirm and
    // posts no second message.
    if (!panel_) return;
    // Stored before the message goes out: a subscriber that looks in the store already finds the
    // key.
    Host::Store().SetInt(kStoreKey, 1);
    KTimeStop::Hold(this, false);
    rx::MessageBus::Default().Publish(
        MsgBase::Create(Ref<Component>(this), KShareData::MSG_ACCEPT_LICENCE, int32_t{1}));
    Log::Info("The privacy policy is accepted");
    toggleLink_ = {};
    clickLink_ = {};
    Destroy(panel_.Get());
    panel_ = {};
    Destroy(this);
}

void PolicyAccept::OnDestroy() {
    // A scene unloaded under an open panel: the hold ends with it (KTimeStop forgets dead
    // holders); nothing is stored.
    toggleLink_ = {};
    clickLink_ = {};
}
