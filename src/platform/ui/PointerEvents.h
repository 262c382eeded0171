// Pointer events of the UI: what a handler is told, and the handler interfaces. A
// component takes an event by deriving from the interface. The event system delivers an
// event to the first object, from the object under the pointer up through its
// ancestors, that has an enabled component taking it — and there to every such
// component. Enter and exit go to each object the pointer comes into or leaves, the
// object under the pointer and its ancestors alike.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

enum class PointerEventKind { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                       // screen pixels, origin top-left, y down
    Vector2 delta;                          // since the pointer's previous event
    Vector2 pressPosition;                  // where it went down
    Ref<GameObject> pointerCurrentRaycast;  // the object under the pointer (may be empty)
    Ref<GameObject> pointerEnter;           // the object the pointer is over (hover)
    Ref<GameObject> pointerPress;           // the object that took the down (or the click)
    Ref<GameObject> rawPointerPress;        // the object under the pointer at the down
    Ref<GameObject> pointerDrag;            // the object that takes drags of this press
    // The pointer is held down: a finger always is, a mouse only with its button down (it
    // also enters and leaves objects with no button held, to highlight them).
    bool held = false;
    bool dragging = false;
    bool eligibleForClick = false;
    // A down handler may clear this to have drags start at the first move.
    bool useDragThreshold = true;

    Vector2 CanvasPosition() const;  // position in canvas space
};

class IPointerEnter {
public:
    static constexpr PointerEventKind kKind = PointerEventKind::Enter;
    virtual ~IPointerEnter() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExit {
public:
    static constexpr PointerEventKind kKind = PointerEventKind::Exit;
    virtual ~IPointerExit() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDown {
public:
    static constexpr PointerEventKind kKind = PointerEventKind::Down;
    virtual ~IPointerDown() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Goes to the object that took the down, wherever the pointer is released.
class IPointerUp {
public:
    static constexpr PointerEventKind kKind = PointerEventKind::Up;
    virtual ~IPointerUp() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A release over the same object that took the down.
class IPointerClick {
public:
    static constexpr PointerEventKind kKind = PointerEventKind::Click;
    virtual ~IPointerClick() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDrag {
public:
    static constexpr PointerEventKind kKind = PointerEventKind::BeginDrag;
    virtual ~IBeginDrag() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDrag {
public:
    static constexpr PointerEventKind kKind = PointerEventKind::Drag;
    virtual ~IDrag() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDrag {
public:
    static constexpr PointerEventKind kKind = PointerEventKind::EndDrag;
    virtual ~IEndDrag() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// A hit-test filter: a component on a graphic's object that may reject a pointer
// position (a round button that only reacts where it is drawn). Rejected positions pass
// through to whatever lies below.
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) = 0;
};
