#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace {
struct Arity {
    int min, max;
};
const std::map<std::string, Arity>& Commands() {
    static const std::map<std::string, Arity> table = {
        {"wait", {1, 1}},       {"frames", {1, 1}},     {"tap", {2, 2}},     {"tap-action", {1, 2}},
        {"press-cell", {2, 2}}, {"drag-cell", {2, 2}},  {"release", {0, 0}}, {"key", {1, 1}},
        {"text", {1, 1}},       {"screenshot", {1, 1}}, {"dump", {1, 1}},    {"quit", {0, 0}},
    };
    return table;
}

bool ParseDouble(const std::string& s, double& out) {
    std::istringstream in(s);
    in >> out;
    return !in.fail() && in.eof() && std::isfinite(out);
}

bool ParseInt(const std::string& s, long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
}  // namespace

ScriptParse ParseScript(const std::string& text) {
    ScriptParse out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        std::istringstream words(line);
        words >> c.name;
        auto fail = [&](const std::string& why) {
            out.error = "line " + std::to_string(lineNo) + ": " + why;
            return out;
        };
        if (c.name == "text") {
            // The rest of the line is the text, spaces included.
            std::string rest = Trim(line.substr(4));
            if (rest.empty()) return fail("text needs a STRING");
            c.args.push_back(rest);
        } else {
            for (std::string w; words >> w;) c.args.push_back(w);
        }
        auto it = Commands().find(c.name);
        if (it == Commands().end()) return fail("unknown command \"" + c.name + "\"");
        const int n = static_cast<int>(c.args.size());
        if (n < it->second.min || n > it->second.max)
            return fail(c.name + " takes " + std::to_string(it->second.min) +
                        (it->second.max != it->second.min ? "-" + std::to_string(it->second.max) : "") +
                        " argument(s)");
        double d;
        long l;
        if (c.name == "wait" && (!ParseDouble(c.args[0], d) || d < 0)) return fail("wait needs SECONDS >= 0");
        if (c.name == "frames" && (!ParseInt(c.args[0], l) || l < 0)) return fail("frames needs a whole N >= 0");
        if (c.name == "tap" && (!ParseDouble(c.args[0], d) || !ParseDouble(c.args[1], d)))
            return fail("tap needs X Y numbers");
        if ((c.name == "press-cell" || c.name == "drag-cell") && (!ParseInt(c.args[0], l) || !ParseInt(c.args[1], l)))
            return fail(c.name + " needs whole X Y");
        if (c.name == "tap-action" && n == 2 && !ParseInt(c.args[1], l)) return fail("tap-action ID must be whole");
        if (c.name == "key" && c.args[0] != "back") return fail("only \"key back\" is known");
        out.commands.push_back(std::move(c));
    }
    return out;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptWorld world, ScriptedEventSource& events)
    : commands_(std::move(commands)), world_(std::move(world)), events_(events) {}

void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
    state_ = State::Failed;
    error_ = "line " + std::to_string(c.line) + ": " + why;
}

ScriptRunner::State ScriptRunner::BeforeFrame() {
    if (state_ != State::Running) return state_;
    if (pendingRelease_) {
        events_.PointerUp(pointer_);
        pendingRelease_ = false;
        return state_;
    }
    if (framesLeft_ > 0) {
        --framesLeft_;
        return state_;
    }
    if (waitUntil_ >= 0) {
        if (world_.unscaledTime() + 1e-9 < waitUntil_) return state_;
        waitUntil_ = -1;
    }
    while (next_ < commands_.size() && state_ == State::Running) {
        const ScriptCommand& c = commands_[next_++];
        if (!RunOne(c)) break;
    }
    if (state_ == State::Running && next_ >= commands_.size() && framesLeft_ == 0 && waitUntil_ < 0 && !pendingRelease_)
        state_ = State::Finished;
    return state_;
}

bool ScriptRunner::RunOne(const ScriptCommand& c) {
    const std::string& n = c.name;
    if (n == "wait") {
        waitUntil_ = world_.unscaledTime() + std::stod(c.args[0]);
        return false;
    }
    if (n == "frames") {
        const long count = std::stol(c.args[0]);
        if (count == 0) return true;
        framesLeft_ = count - 1;  // this frame is the first
        return false;
    }
    if (n == "tap" || n == "tap-action") {
        std::optional<Vector2> at;
        if (n == "tap") {
            at = world_.canvasToScreen({std::stof(c.args[0]), std::stof(c.args[1])});
        } else {
            std::optional<int> id;
            if (c.args.size() == 2) id = std::stoi(c.args[1]);
            at = world_.findButton ? world_.findButton(c.args[0], id) : std::nullopt;
            if (!at) {
                Fail(c,
                     "no active button with action \"" + c.args[0] + "\"" +
                         (id ? " and id " + std::to_string(*id) : std::string()));
                return false;
            }
        }
        pointer_ = *at;
        events_.PointerMove(pointer_);
        events_.PointerDown(pointer_);
        pendingRelease_ = true;
        return false;
    }
    if (n == "press-cell" || n == "drag-cell") {
        const int x = std::stoi(c.args[0]), y = std::stoi(c.args[1]);
        std::optional<Vector2> at = world_.findCell ? world_.findCell(x, y) : std::nullopt;
        if (!at) {
            Fail(c, "no board cell (" + std::to_string(x) + ", " + std::to_string(y) + ") on screen");
            return false;
        }
        pointer_ = *at;
        if (n == "press-cell") {
            events_.PointerMove(pointer_);
            events_.PointerDown(pointer_);
            pressed_ = true;
        } else {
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
        events_.Back();
        return false;
    }
    if (n == "text") {
        events_.Push({InputEventType::Text, 0, {}, c.args[0], 0, 0});
        return false;
    }
    if (n == "screenshot" || n == "dump") {
        auto& fn = n == "screenshot" ? world_.screenshot : world_.dump;
        const std::string err = fn ? fn(c.args[0]) : std::string("not available");
        if (!err.empty()) Fail(c, n + " " + c.args[0] + ": " + err);
        return true;
    }
    if (n == "quit") {
        state_ = State::Quit;
        return false;
    }
    Fail(c, "unknown command \"" + n + "\"");
    return false;
}
