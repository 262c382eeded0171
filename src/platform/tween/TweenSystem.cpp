/*
 * Keeps tweens in two lists. New ones wait in joining_; Update moves them to the end of running_,
 * advances each entry once and then drops the finished ones. Kill and the queries look at both
 * lists, so a tween counts from the moment it is added. For the engine run, a frame hook drives
 * Update and a wake source passes on NextDeadline.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Engine.h"
#include "platform/tween/TweenState.h"

namespace {
// The engine run's system, stepped in the tween phase of every frame.
struct EngineTweens {
    TweenSystem system;
    Subscription hook;  // declared after the system: ends before it goes
    Subscription wake;
    EngineTweens() {
        Engine& engine = Engine::Current();
        hook = engine.AddFrameHook(FramePhase::Tweens, [this, &engine] {
            system.Update(engine.clock.deltaTime, engine.clock.unscaledDeltaTime);
        });
        wake = engine.AddWakeSource([this, &engine] { return system.NextDeadline(engine); });
    }
};
}  // namespace

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Current() { return Engine::Current().State<EngineTweens>().system; }

// A negative or NaN duration fails the comparison and is stored as 0.
Tween TweenSystem::Add(std::unique_ptr<TweenChannel> channel, float duration) {
    auto state = std::make_shared<TweenState>();
    state->channel = std::move(channel);
    state->duration = duration > 0 ? duration : 0;
    joining_.push_back(state);
    return Tween(state);
}

// The tween has no channel and no length, so the wait lies wholly in its delay and fn is its
// completion.
Tween TweenSystem::DelayedCall(float seconds, std::function<void()> fn) {
    Tween t = Add(nullptr, 0);
    t.Delay(seconds).OnComplete(std::move(fn));
    return t;
}

// Visits running_ before joining_, which is creation order. fn must not add tweens: growing
// joining_ would invalidate the iterators held here.
template <class Fn> void TweenSystem::ForEachLive(Fn&& fn) const {
    for (const auto* list : {&running_, &joining_})
        for (const auto& s : *list)
            if (!s->done) fn(s);
}

int TweenSystem::Kill(std::string_view id, bool complete) {
    // Collected first: completions may start or stop tweens while we go.
    std::vector<std::shared_ptr<TweenState>> hit;
    ForEachLive([&](const std::shared_ptr<TweenState>& s) {
        if (s->hasId && s->id == id) hit.push_back(s);
    });
    int stopped = 0;
    for (auto& s : hit) {
        if (s->done) continue;  // an earlier completion stopped it
        s->Stop(complete);
        ++stopped;
    }
    return stopped;
}

bool TweenSystem::IsTweening(std::string_view id) const {
    bool found = false;
    ForEachLive([&](const std::shared_ptr<TweenState>& s) { found = found || (s->hasId && s->id == id); });
    return found;
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t n = 0;
    ForEachLive([&](const std::shared_ptr<TweenState>&) { ++n; });
    return n;
}

double TweenSystem::NextDeadline(const Engine& engine) const {
    const double now = engine.clock.unscaledTime;
    // A tween that has not joined yet needs an Update to move it over, whatever its delay.
    for (const auto& s : joining_)
        if (!s->done) return now;
    double next = Engine::kNoWake;
    for (const auto& s : running_) {
        if (s->done) continue;
        if (s->started || s->delayLeft <= 0) return now;
        // Delays on game time are converted, so that both kinds compare on the unscaled clock.
        // With now at 10, an unscaled delay of 2 gives 12.
        next = std::min(
            next, s->unscaled ? now + s->delayLeft : engine.UnscaledTimeAtGameTime(engine.clock.time + s->delayLeft));
    }
    return next;
}

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    // A nested call would insert into and erase from running_ while the outer loop iterates over
    // it.
    assert(!updating_ && "the tween system is not re-entrant");
    updating_ = true;
    running_.insert(running_.end(), std::make_move_iterator(joining_.begin()), std::make_move_iterator(joining_.end()));
    joining_.clear();
    // A negative delta counts as 0, so time given to tweens never runs backwards.
    const double game = std::max(deltaTime, 0.0f);
    const double unscaled = std::max(unscaledDeltaTime, 0.0f);
    // running_ does not change inside this loop: tweens made by callbacks join joining_.
    for (const auto& s : running_) s->Advance(s->unscaled ? unscaled : game);
    // Finished tweens go only after the loop, since erasing inside it would invalidate its
    // iterators.
    std::erase_if(running_, [](const std::shared_ptr<TweenState>& s) { return s->done; });
    updating_ = false;
}
