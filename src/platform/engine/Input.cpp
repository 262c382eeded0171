#include "platform/engine/Input.h"

#include <algorithm>

void ScriptedEventSource::Push(InputEvent e, int framesFromNow) {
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

void ScriptedEventSource::Poll(std::vector<InputEvent>& out) {
    if (frames_.empty()) return;
    for (auto& e : frames_.front()) out.push_back(std::move(e));
    frames_.pop_front();
}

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
            if (it == pointers_.end() || !it->held) return;
            it->held = false;
            it->upThisFrame = true;
            it->position = e.position;
            break;
        }
        case InputEventType::BackKey: backKey_ = true; break;
        case InputEventType::Text: text_ += e.text; break;
        default: break;
    }
    if (e.type == InputEventType::PointerDown || e.type == InputEventType::PointerMove ||
        e.type == InputEventType::PointerUp)
        lastPosition_ = e.position;
    events_.push_back(e);
}
