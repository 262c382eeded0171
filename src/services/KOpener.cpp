#include "services/KOpener.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"
#include "services/KRateUs.h"
#include "uikit/KWindows.h"

void KOpener::Awake() {
    Ref<KOpener> self(this);
    KWindows::Join(this, kWindowName, [self] { return self && self->DialogShown(); });
}

void KOpener::OnDestroy() { KWindows::Leave(this); }

bool KOpener::DialogShown() const {
    const GameObject* d = dialog_.Get();
    return d != nullptr && d->activeInHierarchy() && !d->IsDestroyPending();
}

GameObject* KOpener::RateUs() {
    KeyValueStore& store = Host::Store();
    const int32_t n = store.GetInt(kCountKey, 0);
    const bool rated = store.HasKey(KRateUs::kAnswerKey);
    store.SetInt(kCountKey, n + 1);
    if (n + 1 < kFirstAskingStart || rated) return nullptr;
    if (!rateUsTemplate) {
        Log::Error("KOpener: no rate-us template to create the dialog from");
        return nullptr;
    }
    GameObject* parent = rateUsPath ? rateUsPath.Get() : gameObject();
    GameObject* dialog = Instantiate(*rateUsTemplate, parent);
    dialog->SetWorldPosition({0, 0, 0});
    dialog->transform.localEulerAngles = {0, 0, 0};
    dialog->transform.localScale = {1, 1, 1};
    dialog->transform.localPosition = {0, 0, 0};
    dialog->SetActive(true);
    dialog_ = dialog;
    return dialog;
}
