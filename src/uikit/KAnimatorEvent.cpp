/*
 * Keeps one subject in the engine's per-run state, so senders and listeners share it without
 * needing a component instance.
 */
#include "uikit/KAnimatorEvent.h"

#include "platform/engine/Engine.h"

namespace {
struct AnimatorEventState {
    rx::Subject<std::string> eventAnima;
};
}  // namespace

rx::Subject<std::string>& KAnimatorEvent::eventAnima() {
    return Engine::Current().State<AnimatorEventState>().eventAnima;
}

void KAnimatorEvent::SendEvent(const std::string& nameEvent) { eventAnima().OnNext(nameEvent); }
