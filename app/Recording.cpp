/*
 * Turns a live run into script text while it is being played. Input and ReadClock gather a frame's
 * lines in lines_, and EndFrame writes them together with the quiet frames before them, which are
 * only counted until then. shadowMs_ follows the clock the replay will have, so a clock line is
 * needed only where a real reading differs from it. Start has to come before WriteHeader, which
 * prints shadowMs_, and each frame's calls must sit between BeginFrame and EndFrame.
 */
#include "app/Recording.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/Script.h"
#include "platform/engine/Log.h"

namespace {
// The shortest text that reads back as the same value.
template <class T> std::string Exact(T v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Two lowercase digits per byte, high half first: 0xD0 gives "d0". The loop variable is unsigned
// because a negative char would index before the digits.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// The script reader refuses a coordinate beyond the limit, so a pointer far outside is recorded at
// the limit to keep the script readable.
float Clamped(float v) {
    constexpr float kMax = ScriptLimits::kMaxCoordinate;
    return v < -kMax ? -kMax : v > kMax ? kMax : v;
}
}  // namespace

Expected<std::unique_ptr<SessionRecorder>> SessionRecorder::Open(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return Failure("--record: cannot write \"" + path + "\"");
    return std::unique_ptr<SessionRecorder>(new SessionRecorder(f));
}

SessionRecorder::~SessionRecorder() {
    if (out_) std::fclose(out_);
}

void SessionRecorder::Write(const std::string& text) {
    // After one failed write the rest is dropped, so the file ends early instead of having a gap
    // in the middle.
    if (!out_ || failed_) return;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
        failed_ = true;
        Log::Error("The recording cannot be written any more (a full disk?): it ends at frame " +
                   std::to_string(frame_) + "; the game goes on");
        return;
    }
    bytes_ += text.size();
    if (!warnedSize_ && bytes_ > ScriptLimits::kMaxBytes) {
        warnedSize_ = true;
        Log::Warning("The recording has passed " + std::to_string(ScriptLimits::kMaxBytes) +
                     " bytes, more than a script may have: its replay will refuse it");
    }
}

void SessionRecorder::Start(std::int64_t startMs) {
    shadowMs_ = startMs;
    haveStart_ = true;
}

void SessionRecorder::WriteHeader(const Header& h) {
    Write("# Mirabloc Puzzle: a recorded run. Replay it with\n"
          "#   mirabloc --headless --data-dir EMPTY_FOLDER --script THIS_FILE\n"
          "# on the data folder the run started from (an empty one for a first start).\n"
          "seed " +
          std::to_string(h.seed) + "\nscreen " + std::to_string(h.screenWidth) + " " + std::to_string(h.screenHeight) +
          "\nscene " + h.scene + "\nlang " + h.lang + "\nads " + h.ads + "\nwall-clock " + std::to_string(shadowMs_) +
          "\n");
}

void SessionRecorder::BeginFrame(double dt) {
    inFrame_ = true;
    dt_ = dt;
    frozen_ = false;
}

void SessionRecorder::Input(const InputEvent& e) {
    const auto at = [&e] {
        std::string s = Exact(Clamped(e.position.x)) + " " + Exact(Clamped(e.position.y));
        // Pointer 0 is left out because the reader takes a missing id as 0. Pointer 2 at (12.5,
        // 40) gives "12.5 40 2".
        if (e.pointerId != 0) s += " " + std::to_string(e.pointerId);
        return s;
    };
    switch (e.type) {
        case InputEventType::PointerDown: lines_ += "pointer-down " + at() + "\n"; break;
        case InputEventType::PointerMove: lines_ += "pointer-move " + at() + "\n"; break;
        case InputEventType::PointerUp: lines_ += "pointer-up " + at() + "\n"; break;
        case InputEventType::BackKey: lines_ += "back-key\n"; break;
        case InputEventType::Text:
            // Hex keeps a '#', a space or a line break in the text from being read as script
            // syntax. Empty text is skipped because text-bytes needs at least one pair of digits.
            if (!e.text.empty()) lines_ += "text-bytes " + Hex(e.text) + "\n";
            break;
        case InputEventType::Resize:
            lines_ += "window-resize " + std::to_string(e.width) + " " + std::to_string(e.height) + "\n";
            break;
        case InputEventType::Pause: lines_ += "app-pause\n"; break;
        case InputEventType::Resume: lines_ += "app-resume\n"; break;
        case InputEventType::Quit: lines_ += "window-close\n"; break;
        case InputEventType::Key: lines_ += "key-event " + KeyName(e.key) + "\n"; break;
    }
}

std::int64_t SessionRecorder::ReadClock(std::int64_t reading) {
    if (finished_ || !haveStart_) return reading;  // after the last frame: not replayed
    if (!inFrame_) return shadowMs_;               // the start (the scene's load): the header's
    if (frozen_) return frozenMs_;
    frozen_ = true;
    frozenMs_ = reading;
    if (reading != shadowMs_) {
        const long long d = reading - shadowMs_;
        // The sign is printed apart from the digits, since -500 ms has 0 whole seconds and would
        // lose it. With the shadow at 10000 and a reading of 8750, d is -1250 and the line is
        // "clock -1.250".
        const long long a = std::llabs(d);
        char buf[64];
        std::snprintf(buf, sizeof buf, "clock %c%lld.%03lld\n", d < 0 ? '-' : '+', a / 1000, a % 1000);
        lines_ = buf + lines_;  // before the frame's input, as the replay moves it before the frame
        shadowMs_ = reading;
    }
    return reading;
}

void SessionRecorder::AdvanceShadow(double dt) {
    // As the headless frame loop moves its virtual clock.
    carryMs_ += dt * 1000;
    const double whole = std::floor(carryMs_);
    carryMs_ -= whole;
    shadowMs_ += static_cast<std::int64_t>(whole);
}

void SessionRecorder::EndFrame() {
    const bool newStep = dt_ != step_;
    if (!lines_.empty() || newStep) {
        std::string out;
        // The quiet frames go first, because they ran before this input and at the old step. With
        // passed_ 10 and frame_ 14 this writes "frames 4", then the frame's own lines and "frames
        // 1", which leaves passed_ at 15.
        if (frame_ > passed_) out += "frames " + std::to_string(frame_ - passed_) + "\n";
        passed_ = frame_;
        if (newStep) {
            out += "step " + Exact(dt_) + "\n";
            step_ = dt_;
        }
        out += lines_;
        // The frame itself, so that what is written is whole: a crash in the next frames
        // still replays this one's input.
        out += "frames 1\n";
        passed_ = frame_ + 1;
        lines_.clear();
        Write(out);
    }
    // Quiet frames move the shadow too, as the replay's clock runs through them as well.
    AdvanceShadow(dt_);
    ++frame_;
    inFrame_ = false;
}

void SessionRecorder::Finish(const std::string& why) {
    if (finished_) return;
    // A frame still open is closed first, so its input is written and it counts in the total.
    if (inFrame_) EndFrame();
    std::string out;
    if (frame_ > passed_) out += "frames " + std::to_string(frame_ - passed_) + "\n";
    passed_ = frame_;
    out += "# the end: " + why + " after " + std::to_string(frame_) + " frames\n";
    Write(out);
    finished_ = true;
    if (out_) std::fclose(out_);
    out_ = nullptr;
}
