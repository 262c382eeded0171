// Runs tweens: new ones join at the next update; every update steps game tweens by the
// game delta and unscaled ones by the unscaled delta, in the order they were made.
// Stopping or starting tweens from inside a tween's setter or completion is safe: a
// stopped one is not touched again, a new one first runs at the following update.
//
// The engine run owns one (Current) and updates it in its tween phase; a test may own
// and step its own. The engine run's system is one of the engine's wake sources: busy while
// a tween moves (or has just been made), else awake at the end of the first delay.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tween/Tween.h"

class Engine;

class TweenSystem {
public:
    TweenSystem() = default;
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The running engine's system; made on first use, stepped in the engine's frame.
    static TweenSystem& Current();

    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
             T end, float duration) {
        return Add(std::make_unique<TweenChannelOf<T>>(std::move(getter), std::move(setter), end), duration);
    }
    Tween DelayedCall(float seconds, std::function<void()> fn);
    Tween Add(std::unique_ptr<TweenChannel> channel, float duration);

    int Kill(std::string_view id, bool complete = false);
    bool IsTweening(std::string_view id) const;
    std::size_t ActiveCount() const;  // tweens neither landed nor stopped
    // When this system next changes something, in the terms of Engine::NextWakeDeadline:
    // now while a tween runs or waits to join, the end of the shortest delay while every
    // tween still waits, Engine::kNoWake with none.
    double NextDeadline(const Engine& engine) const;

    void Update(float deltaTime, float unscaledDeltaTime);

private:
    template <class Fn> void ForEachLive(Fn&& fn) const;

    std::vector<std::shared_ptr<TweenState>> running_;
    std::vector<std::shared_ptr<TweenState>> joining_;  // made since the last update began
    bool updating_ = false;
};
