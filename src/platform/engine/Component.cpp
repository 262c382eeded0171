/*
 * Runs a component's coroutines and holds the disposables tied to its lifetime or enabled state.
 * Each routine slot is a chain of coroutine frames from root to leaf, and only the leaf is
 * resumed. StartRoutine runs a routine at once up to its first wait; ResumeRoutines later
 * continues those whose wait is over. User code runs inside RunSlot and may start or stop routines
 * on the same component, so the running flag protects a slot from being destroyed or pruned under
 * it.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

// Routines and disposables stay with the original; of this class's state only the enabled flag is
// passed on.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    for (auto& slot : routines_) DestroyChain(*slot);
    routines_.clear();
}

Transform& Component::transform() const {
    assert(owner_ != nullptr);
    return owner_->transform;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the engine is told, so that SyncComponent already sees the new state.
    enabled_ = on;
    if (owner_ && Engine::Exists()) Engine::Current().SyncComponent(this);
}

// ---- lifetimes

void Component::AddToLifetime(std::unique_ptr<Disposable> d) {
    if (destroyed_) return;  // already over: the disposable ends right here
    lifetime_.push_back(std::move(d));
    PruneLifetimes();
}

void Component::AddUntilDisabled(std::unique_ptr<Disposable> d) {
    // While the component is not running, d is destroyed on return, which ends it at once.
    // AddUntilNextDisable differs in keeping it in that state.
    if (!running_) return;
    untilDisabled_.push_back(std::move(d));
    PruneLifetimes();
}

void Component::AddUntilNextDisable(std::unique_ptr<Disposable> d) {
    if (destroyed_) return;
    untilDisabled_.push_back(std::move(d));
    PruneLifetimes();
}

// A component that keeps starting timers tied to its lifetime would otherwise hold every
// fired one until it is destroyed. Pruning when the lists double keeps the cost amortised.
void Component::PruneLifetimes() {
    if (lifetime_.size() + untilDisabled_.size() < pruneAt_) return;
    auto ended = [](const std::unique_ptr<Disposable>& d) { return d->Ended(); };
    std::erase_if(lifetime_, ended);
    std::erase_if(untilDisabled_, ended);
    // With 40 entries left the next pruning comes at 80; with 20 left it comes at 64, the minimum.
    pruneAt_ = std::max<std::size_t>(64, 2 * (lifetime_.size() + untilDisabled_.size()));
}

// ---- routines

void Component::StartRoutine(std::string name, Routine routine) {
    if (!routine.Valid()) return;
    if (owner_ == nullptr || !owner_->activeInHierarchy() || destroyed_) {
        Log::Warning("Routine \"" + name + "\" not started: its object \"" +
                     (owner_ ? owner_->name : std::string("?")) + "\" is inactive");
        return;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->name = std::move(name);
    slot->root = slot->leaf = routine.Release();
    // Stays valid while the routine starts others: the vector may reallocate, but the slot itself
    // lives on the heap.
    RoutineSlot* raw = slot.get();
    routines_.push_back(std::move(slot));
    // The flag keeps this component from being entered in the engine's list twice.
    if (!routineOwner_) {
        routineOwner_ = true;
        Engine::Current().routineOwners_.push_back(this);
    }
    RunSlot(*raw);
    PruneRoutines();
}

void Component::StopRoutine(std::string_view name) {
    for (auto& slot : routines_) {
        if (slot->root && slot->name == name) {
            // A frame cannot be destroyed while it is executing, so a routine that stops itself is
            // only marked; RunSlot destroys it once control returns. Every slot of that name is
            // stopped, not just the first.
            if (slot->running)
                slot->stopRequested = true;
            else
                DestroyChain(*slot);
        }
    }
}

void Component::StopAllRoutines() {
    for (auto& slot : routines_) {
        if (!slot->root) continue;
        if (slot->running)
            slot->stopRequested = true;
        else
            DestroyChain(*slot);
    }
}

bool Component::IsRoutineRunning(std::string_view name) const {
    // A routine marked to stop already counts as ended, although its frames still exist.
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const auto& s) { return s->root && !s->stopRequested && s->name == name; });
}

void Component::DestroyChain(RoutineSlot& slot) {
    // The root's frame owns nothing of its children: destroy from the leaf up.
    Routine::Handle h = slot.leaf;
    while (h) {
        // The parent is read first because the promise lies inside the frame that destroy
        // releases.
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
    slot.root = slot.leaf = {};
}

// Resumes the routine's innermost frame and follows it through sub-routines that start
// or finish, until it waits again or ends.
void Component::RunSlot(RoutineSlot& slot) {
    slot.running = true;
    while (slot.leaf) {
        Routine::Handle h = slot.leaf;
        h.resume();
        // Checked before done, leaving the chain intact for DestroyChain below, which releases
        // finished and waiting frames alike.
        if (slot.stopRequested) break;
        if (h.done()) {
            Routine::Handle parent = h.promise().parent;
            h.destroy();
            if (!parent) {
                slot.root = slot.leaf = {};
                break;
            }
            // Without this, A's next wait would look like a newly awaited child and the destroyed
            // frame would be resumed.
            parent.promise().child = {};
            slot.leaf = parent;
            continue;
        }
        // A leaf that now has a child has just awaited a sub-routine: start it.
        if (Routine::Handle child = h.promise().child) {
            slot.leaf = child;
            continue;
        }
        break;  // waiting
    }
    slot.running = false;
    if (slot.stopRequested) {
        slot.stopRequested = false;
        if (slot.root) DestroyChain(slot);
    }
}

void Component::ResumeRoutines(bool endOfFrame) {
    Engine& e = Engine::Current();
    const EngineClock& clk = e.clock;
    // Indexed, with the size read anew each time, because a resumed routine may add slots and
    // invalidate iterators.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot& slot = *routines_[i];
        if (!slot.root || slot.running) continue;
        const Routine::Wait& w = slot.leaf.promise().wait;
        if (w.pass >= e.routinePass_) continue;  // began during this very pass
        // Every wait but the end of the frame lasts at least until the next frame.
        if (w.kind != Routine::WaitKind::EndOfFrame && w.frame >= clk.frameCount) continue;
        bool due = false;
        switch (w.kind) {
            case Routine::WaitKind::EndOfFrame: due = endOfFrame; break;
            case Routine::WaitKind::NextFrame: due = !endOfFrame; break;
            // A wait of 2 seconds begun at time 5 is due in the first normal pass with time at 7
            // or later. Even a wait of 0 seconds has been held to the next frame by the check
            // above.
            case Routine::WaitKind::GameSeconds: due = !endOfFrame && clk.time - w.start >= w.seconds; break;
            case Routine::WaitKind::UnscaledSeconds:
                due = !endOfFrame && clk.unscaledTime - w.start >= w.seconds;
                break;
            case Routine::WaitKind::None: due = !endOfFrame; break;
        }
        if (due) RunSlot(slot);
        // The routine just resumed may have destroyed or detached this component; its remaining
        // routines must not run then.
        if (destroyed_ || owner_ == nullptr) break;
    }
    PruneRoutines();
}

void Component::PruneRoutines() {
    // A slot still running is kept even without frames, because a RunSlot further up the call
    // stack holds a reference to it.
    std::erase_if(routines_, [](const auto& s) { return !s->root && !s->running; });
}
