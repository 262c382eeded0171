// A handle to one tween, and the builder that sets it up:
//
//   Tween::To<float>([&] { return group->alpha; }, [&](float a) { group->alpha = a; }, 0, 0.3f)
//       .Ease(Ease::InSine).Delay(0.2f).Id("continue").Unscaled().Target(group).OnComplete(fn);
//
// A new tween does nothing until the tween system's next update; from then on it waits
// out its delay, reads its start value from the getter, and animates to the end value
// over its duration (a zero-length tween lands there at that first update). A tween
// whose target has been destroyed stops without touching it and without completing.
// Handles are weak: they may outlive the tween, and the engine run, safely.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

class GameObject;
struct TweenState;

// Restart: every loop runs start -> end. Yoyo: every second loop plays backwards.
enum class LoopType { Restart, Yoyo };

// The value one tween animates: takes its start when the tween starts and writes the
// value of an eased progress (0 = start, 1 = end; OutBack goes beyond 1).
class TweenChannel {
public:
    virtual ~TweenChannel() = default;
    virtual void Begin() = 0;
    virtual void Apply(float progress) = 0;
};

namespace tween_detail {
// Exact at both ends, so a landed tween holds its end value bit for bit.
inline float Lerp(float a, float b, float k) { return a * (1 - k) + b * k; }
inline Vector2 Lerp(Vector2 a, Vector2 b, float k) { return {Lerp(a.x, b.x, k), Lerp(a.y, b.y, k)}; }
inline Vector3 Lerp(Vector3 a, Vector3 b, float k) { return {Lerp(a.x, b.x, k), Lerp(a.y, b.y, k), Lerp(a.z, b.z, k)}; }
inline Color Lerp(Color a, Color b, float k) {
    return {Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), Lerp(a.a, b.a, k)};
}
template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;
}  // namespace tween_detail

template <class T> class TweenChannelOf final : public TweenChannel {
public:
    static_assert(tween_detail::kTweenable<T>, "tweens animate float, Vector2, Vector3 or Color");
    TweenChannelOf(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
    void Begin() override { start_ = getter_(); }
    void Apply(float progress) override { setter_(tween_detail::Lerp(start_, end_, progress)); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

class Tween {
public:
    Tween() = default;  // refers to no tween

    // --- starting tweens on the running engine's tween system
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        return Start(std::make_unique<TweenChannelOf<T>>(std::move(getter), std::move(setter), end), duration);
    }
    // A tween without a value: calls fn once `seconds` have passed (at the next update
    // for 0). Give it a Target to have it dropped when that object goes.
    static Tween DelayedCall(float seconds, std::function<void()> fn);

    // Transform shortcuts; each takes the object as its target.
    static Tween LocalPosition(GameObject* obj, Vector3 end, float duration);
    static Tween WorldPosition(GameObject* obj, Vector3 end, float duration);
    static Tween LocalScale(GameObject* obj, Vector3 end, float duration);
    static Tween LocalScaleX(GameObject* obj, float end, float duration);
    static Tween LocalScaleY(GameObject* obj, float end, float duration);
    static Tween AnchoredPositionX(GameObject* obj, float end, float duration);

    // Stops every tween carrying this id, pending and delayed ones too; with complete,
    // each lands on its end value and calls its completion. Returns how many stopped.
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
    static bool IsTweening(std::string_view id);

    // --- settings, read by the tween system at its updates
    Tween& Ease(::Ease ease);
    Tween& Delay(float seconds);  // counts only before the tween has started
    // count plays of the animation; -1 forever. A zero-length tween plays once.
    Tween& Loops(int count, LoopType type = LoopType::Restart);
    Tween& Id(std::string id);
    Tween& Unscaled(bool on = true);  // step by unscaled time, untouched by the time scale
    Tween& Target(const Ref<Object>& target);
    Tween& OnComplete(std::function<void()> fn);  // called once, when the tween lands

    // True from creation until the tween lands or is stopped.
    bool IsActive() const;
    // Stops this tween (see the static Kill for complete).
    void Kill(bool complete = false);

private:
    friend class TweenSystem;
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}
    static Tween Start(std::unique_ptr<TweenChannel> channel, float duration);

    std::weak_ptr<TweenState> state_;
};
