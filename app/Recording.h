// --record FILE: the run written down as it goes, as a script that `--headless --script
// FILE` replays to the same state. The file holds the header (seed, screen size, first
// scene, language, ads mode, the wall clock at the start), then every input the game saw
// at its frame: raw pointer events at screen pixels, the back key, typed text, the app's
// pause and resume, a resize, the window's close; the frames' deltas when they are not the
// headless 1/60 s (a window run's are the wall clock's); and the wall clock wherever the
// game read a time the replay's virtual clock would not give by itself. Only input: no
// path, no saved data, nothing of the store.
//
// Frames: BeginFrame(dt) before the engine steps, Input / ReadClock while it steps,
// EndFrame after it. A frame with nothing to say costs nothing; the lines of one that has
// are written (with the frame itself) and flushed at its end, so a crash loses at most the
// frame it happened in and the quiet frames before it.
// Finish writes the frames since the last input, so the replay stops where the run did.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/clock/WallClock.h"
#include "platform/engine/Expected.h"
#include "platform/engine/Input.h"

class SessionRecorder {
public:
    struct Header {
        std::uint32_t seed = 0;
        int screenWidth = 0, screenHeight = 0;  // drawable pixels
        std::string scene, lang, ads;
    };

    // Opens (truncates) the file; why not when it cannot be written.
    static Expected<std::unique_ptr<SessionRecorder>> Open(const std::string& path);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // The wall clock at the start: what the game reads until the first frame.
    void Start(std::int64_t startMs);
    // The first lines, before the first frame ends.
    void WriteHeader(const Header& header);
    void BeginFrame(double dt);
    void Input(const InputEvent& e);
    // The game reads the wall clock: gives the reading it is to see (the same all frame,
    // so the replay, which moves its clock between frames, can give it too).
    std::int64_t ReadClock(std::int64_t reading);
    void EndFrame();
    // Writes the frames since the last input and closes the file; `why` goes in a comment.
    void Finish(const std::string& why);
    long frames() const { return frame_; }
    bool failed() const { return failed_; }

    static constexpr double kDefaultStep = 1.0 / 60;

private:
    explicit SessionRecorder(std::FILE* out) : out_(out) {}
    void Write(const std::string& text);
    void AdvanceShadow(double dt);

    std::FILE* out_ = nullptr;
    bool failed_ = false, warnedSize_ = false, finished_ = false;
    std::size_t bytes_ = 0;
    long frame_ = 0;   // the frame being stepped (or next)
    long passed_ = 0;  // frames the written script has let pass
    bool inFrame_ = false;
    double step_ = kDefaultStep;  // the step the written script is at
    double dt_ = kDefaultStep;    // this frame's
    std::string lines_;           // this frame's
    // The replay's virtual wall clock as the written script leaves it, to the millisecond,
    // with the part of a millisecond the frames still owe (as the frame loop counts).
    std::int64_t shadowMs_ = 0;
    double carryMs_ = 0;
    bool haveStart_ = false;
    bool frozen_ = false;
    std::int64_t frozenMs_ = 0;
};

// The wall clock the game reads while a run is recorded: the run's own, with every reading
// handed through the recorder.
class RecordedWallClock : public WallClock {
public:
    RecordedWallClock(std::unique_ptr<WallClock> inner, SessionRecorder& recorder)
        : inner_(std::move(inner)), recorder_(recorder) {}
    std::int64_t NowMs() const override { return recorder_.ReadClock(inner_->NowMs()); }
    const char* BackendName() const override { return inner_->BackendName(); }
    WallClock& inner() { return *inner_; }

private:
    std::unique_ptr<WallClock> inner_;
    SessionRecorder& recorder_;
};
