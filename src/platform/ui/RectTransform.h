// Rect-transform arithmetic on a UI object's rect data (anchors, pivot, anchored
// position, size delta). An object's rectangle is laid inside its parent's rectangle:
//   size  = parentSize * (anchorMax - anchorMin) + sizeDelta
//   pivot point (the object's local position) = parentRect.min
//           + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// Local rectangles are measured from the object's pivot, in its own units. World
// positions are canvas space (see CanvasScaler).
//
// The layout pass (UiSystem) writes every UI object's local position from this rule.
// Game code may also set transform.localPosition (or the world position) directly: the
// next pass notices and moves anchoredPosition to match, so both views stay one; when
// both were changed, anchoredPosition wins. An object the pass has not seen yet is
// placed by its anchoredPosition while its local position is at the origin (scene
// builders set anchoredPosition only), and by its local position otherwise (a template
// copy placed by code). Copies of live UI objects know where their original stood.
#pragma once

#include <string>

#include "platform/engine/Math.h"

class GameObject;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

class RectTransform {
public:
    // A new UI object (rect data on) under parent.
    static GameObject* Create(std::string name, GameObject* parent);

    static Vector2 Size(const GameObject& o);
    static Rect LocalRect(const GameObject& o);   // from the pivot: (-pivot * size, size)
    static Rect ParentRect(const GameObject& o);  // the parent's local rect; empty for none
    // Where the pivot would sit with anchoredPosition (0, 0), in the parent's space.
    static Vector2 AnchorReference(const GameObject& o);
    static bool IsRootCanvas(const GameObject& o);

    // Size with the current anchors (sizeDelta adjusted).
    static void SetSize(GameObject& o, Vector2 size);
    static Vector2 OffsetMin(const GameObject& o);  // lower-left corner from anchorMin
    static Vector2 OffsetMax(const GameObject& o);  // upper-right corner from anchorMax
    static void SetOffsetMin(GameObject& o, Vector2 v);
    static void SetOffsetMax(GameObject& o, Vector2 v);
    // Anchors to the parent's corners, with these insets.
    static void Stretch(GameObject& o, RectOffset insets = {});
    // Fixed size at anchors (a point), pivot and anchored position.
    static void Place(GameObject& o, Vector2 anchor, Vector2 pivot, Vector2 anchoredPosition, Vector2 size);

    // Canvas-space geometry (scale and rotation of every ancestor applied).
    static Vector2 LocalToWorld(const GameObject& o, Vector2 local);
    static Vector2 WorldToLocal(const GameObject& o, Vector2 world);
    static void WorldCorners(const GameObject& o,
                             Vector2 corners[4]);  // lower-left, upper-left, upper-right, lower-right
    static Rect WorldRect(const GameObject& o);    // axis-aligned bounds of the corners

    // Centre of the object's rectangle in screen pixels (where a script taps it).
    static Vector2 ScreenCenter(const GameObject& o);
    // Screen pixels (top-left origin) -> the object's local space (from the pivot).
    static Vector2 ScreenToLocal(const GameObject& o, Vector2 screenPoint);
    static bool ContainsScreenPoint(const GameObject& o, Vector2 screenPoint);
};
