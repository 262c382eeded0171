// The UI of one engine run (process-wide state): the layout pass, the ordered list of
// what the canvases show, and the pointer event system. Made by the first canvas (or
// the first draw list); it hooks itself into the frame:
//   - after the platform events, before the pending Starts: layout (Start code reads
//     laid-out positions);
//   - pointer-event phase: layout, then the frame's pointer events;
//   - after the late updates: layout (what is drawn and what end-of-frame code reads);
//   - on a window resize: layout.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

class Canvas;
class Component;
class Engine;
class GameObject;
class Graphic;

struct GraphicEntry {
    Graphic* graphic = nullptr;
    GroupState group;           // the alpha groups above it
    bool canvasRaycasts = true; // its canvas takes pointer input
    std::optional<Rect> clip;   // canvas space
};

class UiSystem {
public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Get();  // the running engine's

    Color clearColor{0, 0, 0, 1};

    // Lays every canvas out now: root canvases fill the window, rectangles follow their
    // anchors, layout groups place their children, local positions are written.
    void Layout();
    // Active graphics of the active canvases, in drawing order.
    void CollectGraphics(std::vector<GraphicEntry>& out) const;
    EventSystem& Events() { return events_; }

    // A UI component was copied along with its object (see UiClone.h).
    void NoteCopy(const Component& copy, const GameObject& original);

private:
    struct PositionRecord {
        ObjectId id;
        Vector2 local;
        Vector2 anchored;
    };
    void LayoutChildren(GameObject& obj, Rect rect);
    void SyncPosition(GameObject& obj, Rect parentRect);

    Engine& engine_;
    std::vector<int> hooks_;
    EventSystem events_;
    // What the last pass wrote per object, to tell which of the two positions code moved.
    std::unordered_map<uint32_t, PositionRecord> written_;
    // Where copied objects stood when they were copied, by the copied component's id.
    std::unordered_map<uint32_t, PositionRecord> copies_;
};
