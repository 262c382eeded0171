/*
 * Two streams set up in Start drive the panel. A periodic check feeds canHack_, whose value
 * enables the image, and isPushBtn arms or cancels a delayed call that starts the doubling
 * routine. That routine changes only the score held in memory; the best score and the stored copy
 * follow in Released. The callbacks look the panel up through a Ref on each run and do nothing
 * once it gives null.
 */
#include "screens/DebugPanel.h"

#include <algorithm>

#include "gameflow/ProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/rx/Frame.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "screens/WindowSave.h"

DebugPanel* DebugPanel::Inst() { return FindInstance<DebugPanel>(); }

// Shifting as unsigned avoids signed overflow: 1073741824 becomes -2147483648, and -3 becomes -6.
std::int32_t DebugPanel::Doubled(std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 1);
}

// An entry whose reference is null counts as off, so it does not block the button.
bool DebugPanel::AllTriggersOff() const {
    return std::none_of(triggerList.begin(), triggerList.end(), [](const Ref<GameObject>& t) {
        const GameObject* o = t.Get();
        return o && o->activeInHierarchy();
    });
}

void DebugPanel::Start() {
    Ref<DebugPanel> self(this);
    rx::Interval(kStepSeconds)
        .Subscribe([self](const rx::Unit&) {
            if (DebugPanel* p = self.Get()) p->canHack_.SetValue(p->AllTriggersOff());
        })
        .AddTo(this);
    canHack_
        .Subscribe([self](const bool& can) {
            DebugPanel* p = self.Get();
            if (!p) return;
            if (Image* img = p->hackBtnImage.Get()) img->SetEnabled(can);
        })
        .AddTo(this);
    // The flag is copied into the mutable lambda and lives on there, so only the first release
    // seen takes the path that waits for the load.
    bool first = true;
    isPushBtn
        .Subscribe([self, first](const bool& pushed) mutable {
            DebugPanel* p = self.Get();
            if (!p) return;
            // Both stages of a hold are cancelled before either branch: the pending call if the
            // delay still runs, the routine if it has ended. A release after 2 s therefore leaves
            // no call behind to start doubling later.
            Tween::Kill(kTweenId);
            p->StopRoutine(kStepRoutine);
            if (pushed) {
                Tween::DelayedCall(kHoldSeconds,
                                   [self] {
                                       DebugPanel* held = self.Get();
                                       // The hold is checked again when the delay ends, because
                                       // the object may have been deactivated in the meantime.
                                       if (held && held->isPushBtn.Value() && held->gameObject()->activeInHierarchy())
                                           held->StartRoutine(kStepRoutine, held->CrtDoubleScore());
                                   })
                    .Unscaled()
                    .Id(kTweenId)
                    .Target(p);
            } else if (std::exchange(first, false)) {
                p->ReleasedOnceLoaded();
            } else {
                p->Released();
            }
        })
        .AddTo(this);
}

// The wait comes before the doubling, so at normal time scale a score of 10 becomes 20 about 4 s
// after the press and 40 a second later.
Routine DebugPanel::CrtDoubleScore() {
    while (isPushBtn.Value()) {
        co_await WaitSeconds(kStepSeconds);
        // A release during the wait must not add one last doubling.
        if (!isPushBtn.Value()) break;
        if (ProgressManager* pm = ProgressManager::Inst()) pm->ds.score = Doubled(pm->ds.score);
    }
}

void DebugPanel::Released() {
    ProgressManager* pm = ProgressManager::Inst();
    if (!pm || !pm->IsLoaded()) {
        Log::Warning("DebugPanel: no loaded progress record to store");
        return;
    }
    // The best score is updated before SaveProgress, so that the stored record can include it.
    pm->TrySetRecord();
    Log::Info(kSaveLog);
    // Stored as the windows store it: a running game to be continued, a lost one lost.
    // Storing "not to be continued" here would make the next start drop the game on the
    // board (and make the windows' own store take it for a lost one).
    pm->SaveProgress(WindowSaveContinues());
}

void DebugPanel::ReleasedOnceLoaded() {
    const ProgressManager* pm = ProgressManager::Inst();
    // Tested here as well, so that a start before the load waits instead of ending in the warning
    // of Released.
    if (pm && pm->IsLoaded()) {
        Released();
        return;
    }
    // The game manager loads the record in its own start, which may come after this one.
    Ref<DebugPanel> self(this);
    rx::EveryUpdate()
        .Where([](const rx::Unit&) {
            const ProgressManager* now = ProgressManager::Inst();
            return now && now->IsLoaded();
        })
        .First()
        .Subscribe([self](const rx::Unit&) {
            DebugPanel* p = self.Get();
            // If the button is down when the load is seen, nothing is stored here; letting it go
            // calls Released anyway.
            if (p && !p->isPushBtn.Value()) p->Released();
        })
        .AddTo(this);
}
