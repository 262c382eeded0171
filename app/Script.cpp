/*
 * Reads a script into checked commands, merges its header into the app's options and plays the
 * rest as input events. LoadScript hands the file's text to ParseScript, which checks each line's
 * name, word count and values, so a badly written line is refused before anything is played.
 * ScriptRunner::BeforeFrame must then be called once before each frame: it either waits for what
 * an earlier command began or runs commands through RunOne until one needs the frame. The commands
 * share the last pointer position and whether the pointer is held, so a release lands where the
 * last move or press was.
 */
#include "app/Script.h"

#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace {
struct Syntax {
    int min, max;  // words after the name
    bool words;    // keeps its words (a name, a file, the text); the others are numbers, read once
};
// A new command needs an entry here, a branch in RunOne and, if it takes numbers, one in
// ReadNumbers. With words false the arguments are dropped after parsing, so RunOne may then use
// only the typed fields such as c.at, c.seconds and c.count.
const std::map<std::string, Syntax, std::less<>>& Commands() {
    static const std::map<std::string, Syntax, std::less<>> table = {
        {"wait", {1, 1, false}},
        {"frames", {1, 1, false}},
        {"tap", {2, 2, false}},
        {"tap-action", {1, 2, true}},
        {"tap-object", {1, 1, true}},
        {"hover", {2, 2, false}},
        {"hold", {3, 3, false}},
        {"press-cell", {2, 2, false}},
        {"drag-cell", {2, 2, false}},
        {"hover-cell", {2, 2, false}},
        {"release", {0, 0, false}},
        {"key", {1, 1, true}},
        {"text", {1, 1, true}},
        {"pause", {0, 0, false}},
        {"resume", {0, 0, false}},
        {"screenshot", {1, 1, true}},
        {"dump", {1, 1, true}},
        {"quit", {0, 0, false}},
        {"clock", {1, 1, true}},  // keeps its word ("+600") for the messages
        // A recording's header, its frame deltas and its raw events.
        {"seed", {1, 1, false}},
        {"screen", {2, 2, false}},
        {"scene", {1, 1, true}},
        {"lang", {1, 1, true}},
        {"ads", {1, 1, true}},
        {"wall-clock", {1, 1, false}},
        {"step", {1, 1, false}},
        {"pointer-down", {2, 3, false}},
        {"pointer-move", {2, 3, false}},
        {"pointer-up", {2, 3, false}},
        {"back-key", {0, 0, false}},
        {"app-pause", {0, 0, false}},
        {"app-resume", {0, 0, false}},
        {"window-close", {0, 0, false}},
        {"window-resize", {2, 2, false}},
        {"text-bytes", {1, 1, true}},
        {"key-event", {1, 1, true}},
    };
    return table;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Keeps three places in step: ParseScript holds these lines to the top of the script,
// ReadScriptHeader stops at the first other name, and RunOne passes over them.
bool IsHeader(std::string_view name) {
    return name == "seed" || name == "screen" || name == "scene" || name == "lang" || name == "ads" ||
        name == "wall-clock";
}

// "48690a" -> "Hi\n"; nothing for an odd count or a digit that is not hex.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned byte = 0;
        const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
        // The end is checked as well as the error, because "4g" reads as 4 and stops at the g
        // without an error.
        if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

// A number in [lo, hi] with nothing after it. T is float, double or an integer type;
// a float the type cannot hold (1e40, 1e-50 for float) is out of range, as is
// one that is not finite.
template <class T> Expected<T> Number(std::string_view s, T lo, T hi) {
    // from_chars takes neither leading blanks nor a '+', so "+5" is refused. When the number does
    // not fit, value keeps this 0.
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if constexpr (std::is_integral_v<T>) {
        if (ec == std::errc::result_out_of_range)
            return Failure(Quoted(s) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        // "1.5" stops at the point and "-1" for an unsigned type does not start a number at all,
        // so both get this message.
        if (ec != std::errc() || end != s.data() + s.size()) return Failure(Quoted(s) + " is not a whole number");
    } else {
        if (ec == std::errc::invalid_argument || (ec == std::errc() && end != s.data() + s.size()))
            return Failure(Quoted(s) + " is not a number");
        // from_chars accepts "inf" and "nan". A NaN has to be caught here, because it compares
        // false with both bounds and would pass the range check below.
        if (ec == std::errc() && !std::isfinite(value)) return Failure(Quoted(s) + " is not a finite number");
        if (ec == std::errc::result_out_of_range) {
            // Too large, or so close to 0 that the type cannot tell it from 0 (1e-50).
            double wide = 2;  // left as it is when even a double cannot hold it
            // The error code is the same for too large and too small, so the text is read again as
            // a double to tell them apart. For a float, "1e-50" gives a wide below 1 and gets its
            // own message, while "1e40" goes on to the range message.
            const auto [wideEnd, wideEc] = std::from_chars(s.data(), s.data() + s.size(), wide);
            if ((wideEc == std::errc() || wideEc == std::errc::result_out_of_range) && std::fabs(wide) < 1)
                return Failure(Quoted(s) + " is too close to 0 to be told from it (write 0)");
        }
    }
    // The error code is tested along with the bounds, since value is still 0 after an overflow and
    // 0 may lie inside them.
    if (ec == std::errc::result_out_of_range || value < lo || value > hi) {
        // Whole bounds print as such: "0 to 86400", not "0.000000 to 86400.000000".
        const auto bound = [](T v) {
            if constexpr (std::is_integral_v<T>)
                return std::to_string(v);
            else
                return std::to_string(static_cast<long long>(v));
        };
        return Failure(Quoted(s) + " is out of range (" + bound(lo) + " to " + bound(hi) + ")");
    }
    return value;
}

std::string_view Trim(std::string_view s) {
    // '\r' counts as blank, so a script with Windows line ends reads the same as one without.
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Splits at runs of spaces and tabs, so "1   2" gives two words and no empty one between them.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

// Reads the numbers of a command whose words have the right count; the failure names
// the argument ("tap X: …").
Expected<> ReadNumbers(ScriptCommand& c) {
    const std::string& n = c.name;
    const auto fail = [&](const char* arg, const std::string& why) { return Failure(n + " " + arg + ": " + why); };
    const auto position = [&](std::size_t first) -> Expected<> {
        constexpr float kMax = ScriptLimits::kMaxCoordinate;
        auto x = Number<float>(c.args[first], -kMax, kMax);
        if (!x) return fail("X", x.Why());
        auto y = Number<float>(c.args[first + 1], -kMax, kMax);
        if (!y) return fail("Y", y.Why());
        c.at = {*x, *y};
        return {};
    };
    const auto seconds = [&](std::size_t i) -> Expected<> {
        auto s = Number<double>(c.args[i], 0, ScriptLimits::kMaxSeconds);
        if (!s) return fail("SECONDS", s.Why());
        c.seconds = *s;
        return {};
    };
    if (n == "wait") return seconds(0);
    if (n == "clock") {
        // The sign is part of the command: "clock +600" moves on, "clock -600" back.
        const std::string& a = c.args[0];
        if (a.empty() || (a[0] != '+' && a[0] != '-'))
            return fail("SECONDS", Quoted(a) + " has no sign (write +SECONDS to move on, -SECONDS to set back)");
        // The sign is cut off before reading, as from_chars would refuse the '+'. A second sign
        // does not get through: "+-5" reads as -5, which is below the lower bound of 0.
        auto s = Number<double>(std::string_view(a).substr(1), 0, ScriptLimits::kMaxClockSeconds);
        if (!s) return fail("SECONDS", s.Why());
        c.seconds = a[0] == '-' ? -*s : *s;
        return {};
    }
    if (n == "frames") {
        auto f = Number<long>(c.args[0], 0, ScriptLimits::kMaxFrames);
        if (!f) return fail("N", f.Why());
        c.count = *f;
        return {};
    }
    // These are canvas coordinates, turned into screen ones only when the command runs. The
    // pointer events below fill the same c.at, but with screen positions that are used as they
    // are.
    if (n == "tap" || n == "hover") return position(0);
    if (n == "pointer-down" || n == "pointer-move" || n == "pointer-up") {
        if (auto p = position(0); !p) return p;
        // A recording leaves out the id of pointer 0, so two words mean pointer 0.
        c.id = 0;
        if (c.args.size() < 3) return {};
        auto id = Number<int>(c.args[2], 0, ScriptLimits::kMaxPointerId);
        if (!id) return fail("ID", id.Why());
        c.id = *id;
        return {};
    }
    if (n == "seed") {
        auto seed = Number<std::uint32_t>(c.args[0], 0, UINT32_MAX);
        if (!seed) return fail("N", seed.Why());
        c.count = *seed;
        return {};
    }
    if (n == "wall-clock") {
        auto ms = Number<long long>(c.args[0], 0, 1LL << 53);
        if (!ms) return fail("MS", ms.Why());
        c.count = static_cast<long>(*ms);
        return {};
    }
    if (n == "screen" || n == "window-resize") {
        // The first screen size must fit the limits of the window option it will be stored in,
        // while a later resize may go down to 1. Both carry width and height in c.cell, where
        // ReadScriptHeader and RunOne pick them up.
        const int lo = n == "screen" ? AppOptions::kMinWindow : 1;
        auto w = Number<int>(c.args[0], lo, AppOptions::kMaxWindow);
        if (!w) return fail("W", w.Why());
        auto h = Number<int>(c.args[1], lo, AppOptions::kMaxWindow);
        if (!h) return fail("H", h.Why());
        c.cell = {*w, *h};
        return {};
    }
    if (n == "step") {
        auto s = Number<double>(c.args[0], 0, ScriptLimits::kMaxSeconds);
        if (!s) return fail("SECONDS", s.Why());
        // Number lets 0 through as its lower bound, but a frame of no length would not move time
        // on. The limit in the message below is spelled out by hand, so it has to follow a change
        // of kMaxStep.
        if (*s <= 0) return fail("SECONDS", "a frame takes some time (more than 0)");
        if (*s > ScriptLimits::kMaxStep)
            return fail("SECONDS", Quoted(c.args[0]) + " is longer than a frame (0.1 at most)");
        c.seconds = *s;
        return {};
    }
    if (n == "lang" && c.args[0] != "en" && c.args[0] != "ru") return Failure("lang is en or ru");
    if (n == "ads" && c.args[0] != "simulated" && c.args[0] != "none" && c.args[0] != "instant")
        return Failure("ads is simulated, none or instant");
    if (n == "text-bytes") {
        auto text = FromHex(c.args[0]);
        if (!text || text->empty()) return Failure("text-bytes takes the text's bytes as pairs of hex digits");
        // The decoded bytes replace the hex digits, so RunOne can send args[0] without decoding it
        // again. This depends on the table keeping this command's words.
        c.args[0] = *text;
        return {};
    }
    if (n == "hold") {
        if (auto p = position(0); !p) return p;
        return seconds(2);
    }
    if (n == "press-cell" || n == "drag-cell" || n == "hover-cell") {
        // Any whole X Y; a cell off the board stops the run where it is used, naming it.
        auto x = Number<int>(c.args[0], std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!x) return fail("X", x.Why());
        auto y = Number<int>(c.args[1], std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!y) return fail("Y", y.Why());
        c.cell = {*x, *y};
        return {};
    }
    // With one word c.id stays empty, which is passed to the button search as it is and is
    // different from an id of 0.
    if (n == "tap-action" && c.args.size() == 2) {
        auto id = Number<int>(c.args[1], std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!id) return fail("ID", id.Why());
        c.id = *id;
        return {};
    }
    // "back" is a word of the key command only, since a recording writes that key as back-key.
    // Names are checked here so that RunOne can use the result of KeyFromName without testing it.
    if ((n == "key" && c.args[0] != "back" && !KeyFromName(c.args[0])) ||
        (n == "key-event" && !KeyFromName(c.args[0]))) {
        std::string known = "back";
        for (const KeyPress& k : NamedKeys()) known += ", " + KeyName(k);
        return Failure("unknown key " + Quoted(c.args[0]) + " (known: " + known + ")");
    }
    return {};
}
}  // namespace

Expected<std::vector<ScriptCommand>> ParseScript(const std::string& text) {
    if (text.size() > ScriptLimits::kMaxBytes)
        return Failure("the script has " + std::to_string(text.size()) + " bytes; a script may have at most " +
                       std::to_string(ScriptLimits::kMaxBytes) + " (it is held in memory whole)");
    std::vector<ScriptCommand> out;
    const std::string_view all(text);
    out.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);  // no doubling
    int lineNo = 0;
    bool pastHeader = false;
    std::vector<std::string> headerSeen;
    // A last line without '\n' is still read: end becomes the size and start goes past it, which
    // ends the loop. Blank and comment lines are counted too, so the numbers in messages match the
    // file.
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // The cut comes before the command is known, so it applies to text as well: "text a # b"
        // types only "a". A '#' can be typed through text-bytes, as byte 23.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        const auto fail = [&](const std::string& why) {
            return Failure("line " + std::to_string(lineNo) + ": " + why);
        };
        ScriptCommand c;
        c.line = lineNo;
        // A command without arguments has no blank after it. The search then gives npos, which min
        // turns into the line's length, so "quit" is the whole name and the rest is empty.
        const std::size_t nameEnd = std::min(line.find_first_of(" \t"), line.size());
        c.name = std::string(line.substr(0, nameEnd));
        if (c.name == "text") {
            // The rest of the line is the text, spaces included.
            const std::string_view rest = Trim(line.substr(nameEnd));
            if (rest.empty()) return fail("text needs a STRING");
            c.args.emplace_back(rest);
        } else {
            c.args = Words(line.substr(nameEnd));
        }
        auto it = Commands().find(c.name);
        if (it == Commands().end()) return fail("unknown command " + Quoted(c.name));
        const int n = static_cast<int>(c.args.size());
        if (n < it->second.min || n > it->second.max)
            return fail(c.name + " takes " + std::to_string(it->second.min) +
                        (it->second.max != it->second.min ? "-" + std::to_string(it->second.max) : "") +
                        " argument(s)");
        // Must come after the count check, because ReadNumbers indexes the arguments without
        // looking at how many there are.
        if (auto numbers = ReadNumbers(c); !numbers) return fail(numbers.Why());
        if (IsHeader(c.name)) {
            // Header lines may come in any order, but each only once and before the first other
            // command. ReadScriptHeader relies on this when it stops at that command.
            if (pastHeader) return fail(c.name + " belongs to the header: it comes before every other command");
            if (std::find(headerSeen.begin(), headerSeen.end(), c.name) != headerSeen.end())
                return fail("a second " + c.name + " line");
            headerSeen.push_back(c.name);
        } else {
            pastHeader = true;
        }
        // A long replay keeps no copy of the numbers' text.
        if (!it->second.words)
            c.args = std::vector<std::string>();  // (assigning {} would keep the capacity)
        else if (c.id)
            c.args.resize(1);  // tap-action: the id is read
        out.push_back(std::move(c));
    }
    return out;
}

// A field the script does not set stays empty, and ApplyScriptHeader then leaves its option alone.
// The start of the clock has no option there and is only handed back in the result.
ScriptHeader ReadScriptHeader(const std::vector<ScriptCommand>& commands) {
    ScriptHeader h;
    for (const ScriptCommand& c : commands) {
        if (!IsHeader(c.name)) break;
        if (c.name == "seed") h.seed = static_cast<std::uint32_t>(c.count);
        if (c.name == "screen") h.screen = c.cell;
        if (c.name == "scene") h.scene = c.args[0];
        if (c.name == "lang") h.lang = c.args[0];
        if (c.name == "ads") h.ads = c.args[0];
        if (c.name == "wall-clock") h.wallClockMs = c.count;
    }
    return h;
}

Expected<> ApplyScriptHeader(const ScriptHeader& h, AppOptions& o) {
    // A fresh set of options shows what was not given on the command line: a value equal to its
    // default counts as not given and is replaced by the header's.
    const AppOptions defaults;
    const auto take = [](const char* option, auto& value, const auto& fallback, const auto& wanted,
                         const std::string& said) -> Expected<> {
        if (value == fallback) {
            value = wanted;
            return {};
        }
        // An option that agrees with the header is no conflict. On a real one the function returns
        // at once, and options already taken from the header stay changed.
        if (value == wanted) return {};
        return Failure(std::string("the script's header says ") + said + " but the command line gave " + option +
                       " another value (leave the option out to replay the recording as it was made)");
    };
    if (h.seed)
        if (auto r = take("--seed", o.seed, defaults.seed, *h.seed, "seed " + std::to_string(*h.seed)); !r) return r;
    if (h.scene)
        if (auto r = take("--scene", o.scene, defaults.scene, *h.scene, "scene " + *h.scene); !r) return r;
    if (h.lang)
        if (auto r = take("--lang", o.lang, defaults.lang, *h.lang, "lang " + *h.lang); !r) return r;
    if (h.ads)
        if (auto r = take("--ads", o.ads, defaults.ads, *h.ads, "ads " + *h.ads); !r) return r;
    if (h.screen) {
        // Width and height are compared as one pair, so changing just one of them on the command
        // line is already a conflict unless the pair equals the header's. The lambda works on the
        // copy, which is written back after it succeeds.
        const Vector2Int given{o.windowWidth, o.windowHeight};
        Vector2Int size = given;
        const std::string said = "screen " + std::to_string(h.screen->x) + " " + std::to_string(h.screen->y);
        if (auto r = take("--window", size, Vector2Int{defaults.windowWidth, defaults.windowHeight}, *h.screen, said);
            !r)
            return r;
        o.windowWidth = size.x;
        o.windowHeight = size.y;
    }
    return {};
}

Expected<std::vector<ScriptCommand>> LoadScript(const std::string& path) {
    std::error_code ec;
    // The size is asked first so that a huge file is refused without being read. The error code
    // form reports a missing file instead of throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Failure("cannot be read (" + ec.message() + ")");
    if (size > ScriptLimits::kMaxBytes)
        return Failure("has " + std::to_string(size) + " bytes; a script may have at most " +
                       std::to_string(ScriptLimits::kMaxBytes) + " (it is held in memory whole): not read");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure("cannot be read");
    // At most one byte past the limit, so a file that grew since it was measured is still refused.
    std::string text(ScriptLimits::kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end before the buffer is full is the normal case and sets the stream's fail
    // bit, so only bad() is tested. gcount then tells how much of the buffer is real.
    if (in.bad()) return Failure("cannot be read");
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ParseScript(text);
}

// canvasToScreen and unscaledTime are called without a test, so the world must provide them. The
// finders, the screenshot, the dump and the clock may be left empty, and a command that needs one
// then fails the run.
ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptWorld world, ScriptedEventSource& events)
    : commands_(std::move(commands)), world_(std::move(world)), events_(events) {}

// Leaving Running is what stops the script: the loop in BeforeFrame ends whatever RunOne returns,
// and later calls give Failed back without running anything.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
    state_ = State::Failed;
    error_ = "line " + std::to_string(c.line) + ": " + why;
}

// The move goes first, so the pointer is already at the spot when it is pressed. The position is
// kept because the release comes later and must happen at the same place.
void ScriptRunner::Press(Vector2 at) {
    pointer_ = at;
    events_.PointerMove(pointer_);
    events_.PointerDown(pointer_);
}

ScriptRunner::State ScriptRunner::BeforeFrame() {
    if (state_ != State::Running) return state_;
    // A tap is spread over two frames so that the game sees the pointer down for one. Pressed
    // before frame 5, it is lifted before frame 6, and the next command runs before frame 7.
    if (pendingRelease_) {
        events_.PointerUp(pointer_);
        pendingRelease_ = false;
        return state_;
    }
    if (holdUntil_ >= 0) {
        // The small margin covers rounding in the summed frame times, which could otherwise end
        // just short of the target and cost one more frame. A negative holdUntil_ means that
        // nothing is held by time.
        if (world_.unscaledTime() + 1e-9 < holdUntil_) return state_;
        holdUntil_ = -1;
        events_.PointerUp(pointer_);
        pressed_ = false;
        return state_;
    }
    // "frames 3" uses up its own frame and leaves 2 here. The next two calls count those down, and
    // the one after them runs the following command.
    if (framesLeft_ > 0) {
        --framesLeft_;
        return state_;
    }
    if (waitUntil_ >= 0) {
        if (world_.unscaledTime() + 1e-9 < waitUntil_) return state_;
        // Unlike the end of a hold, the end of a wait sends no input, so it goes straight on to
        // the next command in the same call.
        waitUntil_ = -1;
    }
    // A command that takes time (its input or its frame is this coming frame's) keeps the
    // script running for that frame, even when it is the last.
    bool tookTime = false;
    while (next_ < commands_.size() && state_ == State::Running && !tookTime) tookTime = !RunOne(commands_[next_++]);
    if (state_ == State::Running && !tookTime && next_ >= commands_.size()) state_ = State::Finished;
    return state_;
}

// Returns true when the command takes no time, so that the next one runs before the same frame,
// and false when the coming frame belongs to it or the run has ended. A recorded frame depends on
// this: its events are queued one after another until its "frames 1" lets the frame pass.
bool ScriptRunner::RunOne(const ScriptCommand& c) {
    const std::string& n = c.name;
    if (n == "wait") {
        // Even "wait 0" takes one frame, because the target is checked only at the next call.
        waitUntil_ = world_.unscaledTime() + c.seconds;
        return false;
    }
    if (n == "frames") {
        if (c.count == 0) return true;
        framesLeft_ = c.count - 1;  // this frame is the first
        return false;
    }
    if (n == "tap" || n == "tap-action" || n == "tap-object") {
        std::optional<Vector2> at;
        if (n == "tap") {
            at = world_.canvasToScreen(c.at);
        } else if (n == "tap-action") {
            // The button is looked up when the command runs, so the tap goes to where it is at
            // that moment.
            at = world_.findButton ? world_.findButton(c.args[0], c.id) : std::nullopt;
            if (!at) {
                Fail(c,
                     "no active button with action " + Quoted(c.args[0]) +
                         (c.id ? " and id " + std::to_string(*c.id) : std::string()));
                return false;
            }
        } else {
            Expected<Vector2> found =
                world_.findObject ? world_.findObject(c.args[0]) : Expected<Vector2>(Failure("not available"));
            if (!found) {
                Fail(c, "tap-object " + c.args[0] + ": " + found.Why());
                return false;
            }
            at = *found;
        }
        Press(*at);
        // pressed_ is left alone, because BeforeFrame lifts the pointer before another command can
        // run.
        pendingRelease_ = true;
        return false;
    }
    if (n == "hold") {
        Press(world_.canvasToScreen(c.at));
        pressed_ = true;
        holdUntil_ = world_.unscaledTime() + c.seconds;
        return false;
    }
    if (n == "hover" || n == "hover-cell") {
        // A hold cannot lead here, since no command runs until it is over. The pointer is still
        // down after a press-cell or a raw pointer-down of pointer 0.
        if (pressed_) {
            Fail(c, n + ": the pointer is held; release it first (drag-cell moves a held pointer)");
            return false;
        }
        // A hover has a position in any case. For a cell the result is empty both when there is no
        // finder and when the finder has no such cell, and both give the message below.
        std::optional<Vector2> at = n == "hover" ? std::optional<Vector2>(world_.canvasToScreen(c.at))
            : world_.findCell                    ? world_.findCell(c.cell.x, c.cell.y)
                                                 : std::nullopt;
        if (!at) {
            Fail(c, "no board cell (" + std::to_string(c.cell.x) + ", " + std::to_string(c.cell.y) + ") on screen");
            return false;
        }
        pointer_ = *at;
        events_.PointerMove(pointer_);
        return false;
    }
    if (n == "press-cell" || n == "drag-cell") {
        std::optional<Vector2> at = world_.findCell ? world_.findCell(c.cell.x, c.cell.y) : std::nullopt;
        if (!at) {
            Fail(c, "no board cell (" + std::to_string(c.cell.x) + ", " + std::to_string(c.cell.y) + ") on screen");
            return false;
        }
        // press-cell leaves the pointer down over the coming frames until a release. drag-cell
        // only moves it, and storing the new position makes the release happen there.
        if (n == "press-cell") {
            Press(*at);
            pressed_ = true;
        } else {
            pointer_ = *at;
            events_.PointerMove(pointer_);
        }
        return false;
    }
    if (n == "release") {
        events_.PointerUp(pointer_);
        pressed_ = false;
        return false;
    }
    if (n == "key") {
        if (c.args[0] == "back")
            events_.Back();
        else
            events_.KeyDown(*KeyFromName(c.args[0]));  // checked when the script was read
        return false;
    }
    if (n == "text") {
        // The fields are type, pointer id, position, text, width and height, in that order. The
        // other events pushed below follow the same layout.
        events_.Push({InputEventType::Text, 0, {}, c.args[0], 0, 0});
        return false;
    }
    if (n == "pause" || n == "resume") {
        // What the window sends when it is minimised and restored.
        events_.Push({n == "pause" ? InputEventType::Pause : InputEventType::Resume, 0, {}, {}, 0, 0});
        return false;
    }
    if (n == "screenshot" || n == "dump") {
        auto& fn = n == "screenshot" ? world_.screenshot : world_.dump;
        // These callbacks answer with an error text, and an empty one means success. They run at
        // once, before the coming frame, and take no time from the script.
        const std::string err = fn ? fn(c.args[0]) : std::string("not available");
        if (!err.empty()) Fail(c, n + " " + c.args[0] + ": " + err);
        return true;
    }
    if (n == "clock") {
        const std::string err = world_.moveClock ? world_.moveClock(c.seconds) : std::string("not available");
        if (!err.empty()) Fail(c, "clock " + c.args[0] + ": " + err);
        return true;
    }
    if (n == "quit") {
        // The state change ends the loop in BeforeFrame, so commands after quit are not run.
        state_ = State::Quit;
        return false;
    }
    if (IsHeader(n)) return true;  // read before the run started
    if (n == "step") {
        if (world_.windowed) {
            Fail(c, "step: a run in a window steps its frames with the wall clock (use --headless)");
            return false;
        }
        // Holds from the coming frame until another step line changes it. A recording writes one
        // only when the frame time changes.
        step_ = c.seconds;
        return true;
    }
    // The raw events: queued for the coming frame, taking no time of their own.
    if (n == "pointer-down" || n == "pointer-move" || n == "pointer-up") {
        const int id = c.id.value_or(0);
        const InputEventType type = n == "pointer-down" ? InputEventType::PointerDown
            : n == "pointer-move"                       ? InputEventType::PointerMove
                                                        : InputEventType::PointerUp;
        events_.Push({type, id, c.at, {}, 0, 0});
        // Only pointer 0 is followed, because release, hover and the cell commands act on that
        // one. Another finger must not move its position or change whether it counts as held.
        if (id == 0) {
            pointer_ = c.at;
            if (type != InputEventType::PointerMove) pressed_ = type == InputEventType::PointerDown;
        }
        return true;
    }
    // These send the same kinds of event as the key, pause, resume and close of a live run, but
    // return true, whereas "key back" and "pause" use up a frame. That lets several of them fall
    // into one recorded frame.
    if (n == "back-key" || n == "app-pause" || n == "app-resume" || n == "window-close") {
        const InputEventType type = n == "back-key" ? InputEventType::BackKey
            : n == "app-pause"                      ? InputEventType::Pause
            : n == "app-resume"                     ? InputEventType::Resume
                                                    : InputEventType::Quit;
        events_.Push({type, 0, {}, {}, 0, 0});
        return true;
    }
    if (n == "window-resize") {
        // c.cell holds the new width and height here, not a board cell.
        events_.Push({InputEventType::Resize, 0, {}, {}, c.cell.x, c.cell.y});
        return true;
    }
    if (n == "text-bytes") {
        // Takes no frame, unlike the text command, so a key and the text it typed can arrive in
        // the same one.
        events_.Push({InputEventType::Text, 0, {}, c.args[0], 0, 0});
        return true;
    }
    if (n == "key-event") {  // the key alone (the recording writes the text it typed as its own event)
        InputEvent e{InputEventType::Key, 0, {}, {}, 0, 0};
        // The key is set on its own because the list above ends with the height and does not reach
        // it.
        e.key = *KeyFromName(c.args[0]);  // checked when the script was read
        events_.Push(e);
        return true;
    }
    // Reached by a name that is in the table but has no branch above, so a half-added command
    // stops the run instead of being passed over.
    Fail(c, "unknown command " + Quoted(n));
    return false;
}
