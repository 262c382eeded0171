// Resumable routines: C++20 coroutines owned by a component.
//
//   Routine CrtBlink() { while (true) { Toggle(); co_await WaitSeconds(0.5f); } }
//   StartRoutine("CrtBlink", CrtBlink());
//
// A routine runs at once up to its first wait. It resumes after the frame's updates
// (game or unscaled seconds, or the next frame) or at the end of the frame (after
// drawing). `co_await Other()` runs another routine to its end first. Routines are
// stopped by name, and stop when their object is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, GameSeconds, UnscaledSeconds, EndOfFrame };
    struct Wait {
        WaitKind kind = WaitKind::None;
        double start = 0;  // clock reading when the wait began
        double seconds = 0;
        uint64_t frame = 0;  // frame in which the wait began
        uint64_t pass = 0;   // the engine's routine pass counter when it began
    };

    struct promise_type {
        Wait wait;
        Handle parent;  // the routine awaiting this one
        Handle child;   // the routine this one awaits
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a sub-routine of the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle awaiting) noexcept {
        Handle child = Release();
        child.promise().parent = awaiting;
        awaiting.promise().child = child;
        awaiting.promise().wait = {};
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Awaitables. They read the engine's clock when the wait begins.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSecondsUnscaled {
    float seconds;
    explicit WaitSecondsUnscaled(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
