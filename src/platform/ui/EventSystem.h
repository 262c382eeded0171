// The pointer event system. Once a frame it takes the frame's input events in order —
// so a press and a release in one frame both count — and for each pointer event finds
// the topmost graphic under the pointer (the raycast), moves the hover (exit for what the
// pointer left, enter for what it came into, also while it is held: sliding a finger
// over the board enters cell after cell), and delivers down, up, click and drags.
//
// Raycast: canvases by sorting layer, order and hierarchy order, graphics in drawing
// order, searched from the top. A graphic is hit when it is active and enabled, flagged
// as a raycast target, its canvas takes pointer input, every alpha group above it blocks
// raycasts, the point is inside its rectangle (and clip), and neither its hit-test hook
// nor a hit-test filter on its object rejects the point. A non-interactable group still
// blocks: its widgets are off, but what lies below it gets nothing.
//
// A release ends the hover (as a lifted finger does); a mouse that moves on without a
// button held hovers again.
#pragma once

#include <map>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"

class InputField;
class UiSystem;

class EventSystem {
public:
    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    float dragThreshold = 10;  // screen pixels a press moves before a drag begins
    bool releaseEndsHover = true;

    void Process(const std::vector<InputEvent>& events);

    // The topmost object under the screen point that takes pointer input (or null).
    GameObject* Raycast(Vector2 screenPoint);

    // What a pointer is over, or has pressed (null when nothing).
    GameObject* Hovered(int pointerId = 0) const;
    GameObject* Pressed(int pointerId = 0) const;

    InputField* Focused() const;
    void SetFocus(InputField* field);  // null: end the focused field's edit

private:
    struct PointerRecord {
        PointerEventData data;
        bool held = false;
        std::vector<Ref<GameObject>> hovered;  // the object under the pointer and its ancestors
    };

    void Down(PointerRecord& rec, Vector2 position);
    void Move(PointerRecord& rec, Vector2 position);
    void Up(PointerRecord& rec, Vector2 position);
    void MoveHover(PointerRecord& rec, GameObject* target);
    void UpdateFocus(GameObject* hit);

    UiSystem& ui_;
    std::map<int, PointerRecord> pointers_;
    Ref<InputField> focused_;
};
