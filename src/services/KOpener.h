// Asks players who keep coming back to rate the game. Every start of the opener counts
// under "count_launch" (also after the player has answered); from the sixth start on it
// creates the rate-us dialog (a KRateUs) from its template under rateUsPath, until the
// answer "rate_us" exists. The count and the check run at the opener's first frame.
//
// The opener joins the registry of windows (KWindows) as "rateUs", shown while the dialog
// it created lives and is active.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"

class GameObject;

class KOpener : public Component {
public:
    static constexpr const char* kCountKey = "count_launch";
    static constexpr int32_t kFirstAskingStart = 6;
    static constexpr const char* kWindowName = "rateUs";

    PrefabRef rateUsTemplate;    // the dialog, carrying a KRateUs
    Ref<GameObject> rateUsPath;  // where it is created; empty: under the opener's object

    // Counts this start and creates the dialog when it is due; the created dialog, or null.
    GameObject* RateUs();
    // The dialog this opener created, while it lives.
    GameObject* Dialog() const { return dialog_.Get(); }
    bool DialogShown() const;

protected:
    void Awake() override;
    void Start() override { RateUs(); }
    void OnDestroy() override;

private:
    Ref<GameObject> dialog_;
};
