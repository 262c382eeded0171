/*
 * Queues scripted input by frame and folds events into the state that game code reads during a
 * frame. The queue holds one slot per coming frame, and a poll hands over the front slot. On the
 * reading side, BeginFrame clears what belongs to the previous frame, then Apply takes the new
 * events one at a time in order of arrival. A single table links key presses to their script names
 * in both directions.
 */
#include "platform/engine/Input.h"

#include <algorithm>

void ScriptedEventSource::Push(InputEvent e, int framesFromNow) {
    // Slot 0 goes out with the next Poll, and a negative offset counts as 0. An offset of 2 on an
    // empty queue makes three slots, the first two empty, so the event arrives on the third Poll.
    if (framesFromNow < 0) framesFromNow = 0;
    while (frames_.size() <= static_cast<std::size_t>(framesFromNow)) frames_.emplace_back();
    frames_[static_cast<std::size_t>(framesFromNow)].push_back(std::move(e));
}

void ScriptedEventSource::PointerDown(Vector2 p, int id, int framesFromNow) {
    Push({InputEventType::PointerDown, id, p, {}, 0, 0}, framesFromNow);
}
void ScriptedEventSource::PointerMove(Vector2 p, int id, int framesFromNow) {
    Push({InputEventType::PointerMove, id, p, {}, 0, 0}, framesFromNow);
}
void ScriptedEventSource::PointerUp(Vector2 p, int id, int framesFromNow) {
    Push({InputEventType::PointerUp, id, p, {}, 0, 0}, framesFromNow);
}
void ScriptedEventSource::Back(int framesFromNow) { Push({InputEventType::BackKey, 0, {}, {}, 0, 0}, framesFromNow); }

void ScriptedEventSource::KeyDown(KeyPress k, int framesFromNow) {
    InputEvent e{InputEventType::Key, 0, {}, {}, 0, 0};
    e.key = k;
    Push(e, framesFromNow);
    // The text goes into the same slot, after its key. Tab types nothing and so queues the key
    // alone.
    if (const std::string_view typed = KeyText(k); !typed.empty())
        Push({InputEventType::Text, 0, {}, std::string(typed), 0, 0}, framesFromNow);
}

namespace {
struct NamedKey {
    KeyPress key;
    const char* name;
};
// Lookups compare key and modifiers together, so shift+tab needs a row of its own, and W with
// shift has no name.
constexpr NamedKey kNamedKeys[] = {
    {{KeyCode::Left, 0}, "left"},
    {{KeyCode::Right, 0}, "right"},
    {{KeyCode::Up, 0}, "up"},
    {{KeyCode::Down, 0}, "down"},
    {{KeyCode::W, 0}, "w"},
    {{KeyCode::A, 0}, "a"},
    {{KeyCode::S, 0}, "s"},
    {{KeyCode::D, 0}, "d"},
    {{KeyCode::Space, 0}, "space"},
    {{KeyCode::Enter, 0}, "enter"},
    {{KeyCode::Tab, 0}, "tab"},
    {{KeyCode::Tab, kKeyShift}, "shift+tab"},
    {{KeyCode::Backspace, 0}, "backspace"},
    {{KeyCode::Z, kKeyCtrl}, "ctrl+z"},
};
}  // namespace

std::string KeyName(KeyPress k) {
    for (const NamedKey& n : kNamedKeys)
        if (n.key == k) return n.name;
    return {};
}

std::optional<KeyPress> KeyFromName(std::string_view name) {
    for (const NamedKey& n : kNamedKeys)
        if (name == n.name) return n.key;
    return std::nullopt;
}

const std::vector<KeyPress>& NamedKeys() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<KeyPress> keys = [] {
        std::vector<KeyPress> out;
        for (const NamedKey& n : kNamedKeys) out.push_back(n.key);
        return out;
    }();
    return keys;
}

std::string_view KeyText(KeyPress k) {
    // Ctrl suppresses typing, so ctrl+w gives nothing, while shift is ignored and shift+w still
    // types "w". The views point at string literals and outlive the call.
    if (k.modifiers & kKeyCtrl) return {};
    switch (k.code) {
        case KeyCode::W: return "w";
        case KeyCode::A: return "a";
        case KeyCode::S: return "s";
        case KeyCode::D: return "d";
        case KeyCode::Space: return " ";
        case KeyCode::Enter: return "\n";
        case KeyCode::Backspace: return "\b";
        default: return {};
    }
}

void ScriptedEventSource::Poll(std::vector<InputEvent>& out) {
    if (frames_.empty()) return;
    for (auto& e : frames_.front()) out.push_back(std::move(e));
    // An empty slot is dropped too: that is how a gap between scripted events uses up a frame.
    frames_.pop_front();
}

// Points into the vector, so it must not be kept past the next BeginFrame or Apply.
const PointerState* InputState::Primary() const { return pointers_.empty() ? nullptr : &pointers_.front(); }

bool InputState::PointerDownThisFrame() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const PointerState& p) { return p.downThisFrame; });
}
bool InputState::PointerUpThisFrame() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const PointerState& p) { return p.upThisFrame; });
}
bool InputState::PointerHeld() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const PointerState& p) { return p.held; });
}

void InputState::BeginFrame() {
    // A released pointer stays listed for the rest of its frame so that its upThisFrame can be
    // seen, and goes here. lastPosition_ is left alone, so the position survives the release.
    std::erase_if(pointers_, [](const PointerState& p) { return !p.held; });
    for (auto& p : pointers_) p.downThisFrame = p.upThisFrame = false;
    events_.clear();
    backKey_ = false;
    text_.clear();
}

void InputState::Apply(const InputEvent& e, bool multiTouch) {
    auto find = [&](int id) {
        return std::find_if(pointers_.begin(), pointers_.end(), [id](const PointerState& p) { return p.id == id; });
    };
    switch (e.type) {
        case InputEventType::PointerDown: {
            // A pointer released earlier in this frame is still listed; pressing it again reuses
            // the entry, which then has both downThisFrame and upThisFrame set.
            auto it = find(e.pointerId);
            if (it == pointers_.end()) {
                // With multi-touch off a second finger is no pointer at all.
                if (!multiTouch && PointerHeld()) return;
                pointers_.push_back({e.pointerId, e.position, false, false, false});
                it = std::prev(pointers_.end());
            }
            it->held = true;
            it->downThisFrame = true;
            it->position = e.position;
            break;
        }
        case InputEventType::PointerMove: {
            // With no pointer held, a move of an unlisted one is a hover: it creates no pointer
            // but still updates lastPosition_ and the event list.
            auto it = find(e.pointerId);
            if (it != pointers_.end()) {
                it->position = e.position;
            } else if (PointerHeld()) {
                return;  // an ignored extra finger
            }
            break;
        }
        case InputEventType::PointerUp: {
            auto it = find(e.pointerId);
            // Returning, not breaking, keeps a release without a matching press out of
            // lastPosition_ and events_ as well.
            if (it == pointers_.end() || !it->held) return;
            it->held = false;
            it->upThisFrame = true;
            it->position = e.position;
            break;
        }
        case InputEventType::BackKey: backKey_ = true; break;
        // Text adds up within a frame: "w" followed by "a" reads as "wa".
        case InputEventType::Text: text_ += e.text; break;
        default: break;
    }
    // Other event types carry no pointer position, and copying theirs would make the pointer jump.
    if (e.type == InputEventType::PointerDown || e.type == InputEventType::PointerMove ||
        e.type == InputEventType::PointerUp)
        lastPosition_ = e.position;
    events_.push_back(e);
}
