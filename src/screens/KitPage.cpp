/*
 * Lets the user take copies from a pool and hand them back, and counts the passes of an animation.
 * The pool panel keeps no list of copies: it acts on the pool and the strip's children, and
 * Refresh derives positions, labels and button states from them after a click and in every
 * LateUpdate. The animation panel writes its label once in Awake and then at each pass event.
 */
#include "screens/KitPage.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/LanguageController.h"
#include "services/KPool.h"
#include "services/KPoolItem.h"
#include "uikit/KAnimatorEvent.h"
#include "uikit/KButton.h"

namespace {
// Gives the first pool with that name, or null, which the callers handle; the list keeps
// ownership.
Pool* FindPool(const std::string& name) {
    for (auto& p : KPool::poolList())
        if (p && p->name == name) return p.get();
    return nullptr;
}

std::string Num(long n) { return std::to_string(n); }
}  // namespace

// --- the pool section

void KitPoolPanel::Awake() {
    Ref<KitPoolPanel> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            KitPoolPanel* panel = self.Get();
            if (panel == nullptr) return;
            if (c.first == kTakeAction) panel->BtnTake();
            if (c.first == kGiveBackAction) panel->BtnGiveBack();
        })
        .AddTo(this);
}

void KitPoolPanel::BtnTake() {
    Pool* pool = FindPool(poolName);
    // The limit is tested here too, since the button's state dates from the last Refresh. With 7
    // in use a take is allowed, with 8 it is refused.
    if (pool == nullptr || static_cast<int>(pool->InUse()) >= kMaxInUse) return;
    KPoolItem* item = KPool::GetItem(poolName, true);
    if (item == nullptr) return;
    item->gameObject()->SetActive(true);  // a new copy comes as its template is
    // An empty label marks a copy that has no number yet. A reused copy keeps its text, so made_
    // grows only when a number is written.
    if (Text* label = item->gameObject()->GetComponentInChildren<Text>(true); label && label->text.empty())
        label->text = Num(++made_);
    Refresh();
}

void KitPoolPanel::BtnGiveBack() {
    GameObject* row = strip.Get();
    if (row == nullptr) return;
    // The copy taken last is the last active child: a copy handed out again moves to the end.
    for (std::size_t i = row->ChildCount(); i-- > 0;) {
        GameObject* copy = row->Child(i);
        if (copy->activeSelf() && !copy->IsDestroyPending()) {
            // Deactivating is the whole hand-back; the pool itself is not called.
            copy->SetActive(false);
            break;
        }
    }
    Refresh();
}

// The countdown and the clean-up change the labels without a click, so they are rewritten every
// frame.
void KitPoolPanel::LateUpdate() { Refresh(); }

void KitPoolPanel::Refresh() {
    const bool ru = LanguageController::IsRussian();
    const Pool* pool = FindPool(poolName);
    // A missing pool reads as 0 copies and 0 in use: give-back is disabled, and take stays enabled
    // but BtnTake returns early.
    const long copies = pool ? static_cast<long>(pool->Count()) : 0;
    const long inUse = pool ? static_cast<long>(pool->InUse()) : 0;

    if (GameObject* row = strip.Get()) {
        int slot = 0;
        for (std::size_t i = 0; i < row->ChildCount(); ++i) {
            GameObject* copy = row->Child(i);
            // Skipped children take no slot, so the copies after them close the gap.
            if (!copy->activeSelf() || copy->IsDestroyPending()) continue;
            // The row is centred for a full strip: with a step of 108, slot 0 stands at (0 - 3.5)
            // × 108 = -378 and slot 7 at 378. Fewer copies fill it from the left.
            const float x = (static_cast<float>(slot) - (kMaxInUse - 1) / 2.0f) * tileStep;
            copy->rect.anchoredPosition = {x, 0};
            copy->transform.localPosition = {x, 0, 0};
            ++slot;
        }
    }
    if (Text* t = countsText.Get())
        t->text = ru ? "копий: " + Num(copies) + " · в деле: " + Num(inUse)
                     : Num(copies) + (copies == 1 ? " copy · " : " copies · ") + Num(inUse) + " in use";
    if (Text* t = cleanUpText.Get()) {
        const KPool* kp = KPool::Inst();
        if (kp == nullptr || kp->timeAutoClearPool <= 0) {
            t->text = ru ? "Уборка простоя выключена" : "The idle clean-up is off";
        } else {
            const double since = Time::timeAsDouble() - kp->clearStartTime;
            // The remainder is the time spent in the current period. If the period were 60 and 130
            // s had passed, 10 would be spent and 50 left; an exact multiple gives a full period,
            // not 0.
            const double next = KPool::kClearPeriod - std::fmod(since, KPool::kClearPeriod);
            const std::string limit = Num(std::lround(kp->timeAutoClearPool));
            // Rounded up, so 2.4 s reads as 3. The small subtraction keeps a floating-point excess
            // such as 3.0000001 from reading as 4.
            const std::string in = Num(static_cast<long>(std::ceil(next - 1e-6)));
            const std::string gone = Num(kp->clearedCount);
            t->text = ru ? "Свободная копия без дела " + limit + " с уходит при проверке.\nПроверка через " + in +
                    " с · убрано: " + gone
                         : "A free copy idle for " + limit + " s goes at the next check.\nNext check in " + in +
                    " s · cleaned up: " + gone;
        }
    }
    if (Button* b = takeButton.Get()) b->interactable = inUse < kMaxInUse;
    if (Button* b = giveBackButton.Get()) b->interactable = inUse > 0;
}

// --- the animation section

void KitAnimationPanel::Awake() {
    Ref<KitAnimationPanel> self(this);
    KAnimatorEvent::eventAnima()
        .AsObservable()
        .Where([](const std::string& e) { return e == kPassEvent; })
        .Subscribe([self](const std::string&) {
            if (KitAnimationPanel* panel = self.Get()) {
                ++panel->passes;
                panel->Write();
            }
        })
        .AddTo(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (KitAnimationPanel* panel = self.Get(); panel && c.first == kReplayAction) panel->BtnReplay();
        })
        .AddTo(this);
    // Fills the label before the first event arrives.
    Write();
}

void KitAnimationPanel::BtnReplay() {
    GameObject* anim = fading.Get();
    if (anim == nullptr) return;
    anim->SetActive(false);  // every enabling starts from the first frame
    anim->SetActive(true);
}

void KitAnimationPanel::Write() {
    if (Text* t = passText.Get()) t->text = (LanguageController::IsRussian() ? "круг " : "pass ") + Num(passes);
}
