// The UI of one engine run (process-wide state): the layout pass, the ordered list of
// what the canvases show, and the pointer event system. Made by the first canvas (or
// the first draw list); it hooks itself into the frame:
//   - after the platform events, before the pending Starts: layout (Start code reads
//     laid-out positions);
//   - pointer-event phase: layout, then the frame's pointer events;
//   - after the late updates: layout (what is drawn and what end-of-frame code reads);
//   - on a window resize: layout.
// The passes after the events and after the late updates are skipped when nothing a pass
// reads changed since the last one: the hierarchy (GameObject::HierarchyVersion), the
// canvases, the canvas size, and a hash of every UI object's rect data, local position,
// active flag and child count, and of the layout groups' settings and their children's
// layout elements. Game code writes those fields directly, so the hash is taken afresh
// (a read-only walk, far cheaper than a pass); a pass on unchanged inputs would write
// exactly what stands, so skipping it changes nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

class Canvas;
class CanvasGroup;
class Component;
class Engine;
class GameObject;
class Graphic;
class LayoutGroup;
class RectMask2D;

struct GraphicEntry {
    Graphic* graphic = nullptr;
    GroupState group;            // the alpha groups above it
    bool canvasRaycasts = true;  // its canvas takes pointer input
    std::optional<Rect> clip;    // canvas space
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
    // The layout for the frame's draw list: the pass after the late updates already stands
    // when nothing was made, destroyed or moved in the hierarchy since (the destructions and
    // scene loads of step 7 do that); otherwise, and outside a frame, a full pass.
    void LayoutForDrawing();
    // Active graphics of the active canvases, in drawing order.
    void CollectGraphics(std::vector<GraphicEntry>& out);
    EventSystem& Events() { return events_; }

    // The UI components of an object. Looked up once and kept while the object's
    // components stay the same: the passes run several times a frame, and asking every
    // component of every object for each kind again would cost more than the rest.
    struct Parts {
        Canvas* canvas = nullptr;
        RectMask2D* mask = nullptr;
        std::vector<CanvasGroup*> groups;
        std::vector<Graphic*> graphics;
        std::vector<LayoutGroup*> layouts;
        std::vector<Component*> filters;  // hit-test filters (IRaycastFilter)
    };
    const Parts& PartsOf(const GameObject& obj);
    // The object's local rectangle as the last layout pass found it; worked out afresh
    // for an object that pass did not reach.
    Rect RectOf(const GameObject& obj);

    // A UI component was copied along with its object (see UiClone.h).
    void NoteCopy(const Component& copy, const GameObject& original);
    // A canvas came, went, or was switched: look the canvases up again.
    void CanvasesChanged() { canvasesStale_ = true; }
    // How often the canvases were looked for in the scenes (a walk of every object).
    uint64_t CanvasSearches() const { return canvasSearches_; }

private:
    struct PositionRecord {
        ObjectId id;
        Vector2 local;
        Vector2 anchored;
    };
    struct Node {
        ObjectId id;
        std::vector<ObjectId> componentIds;  // what Parts was found from
        Parts parts;
        bool placed = false;  // `written` holds what the last pass wrote
        PositionRecord written;
        Rect rect;
        uint64_t rectPass = 0;
        uint64_t checkedVersion = 0;  // GameObject::HierarchyVersion() when parts were last checked
    };
    Node& NodeOf(const GameObject& obj);
    const std::vector<Ref<Canvas>>& Canvases();
    void LayoutChildren(GameObject& obj, Rect rect);
    // A pass, unless its inputs are those the last pass left.
    void LayoutIfChanged();
    uint64_t InputsHash();
    void HashTree(const GameObject& obj, uint64_t& h);
    void SyncPosition(GameObject& obj, Node& node, Rect parentRect);

    Engine& engine_;
    EventSystem events_;
    // By object index (the registry's slots are dense); a deque, so a Node& or Parts& held
    // while other nodes are added stays valid.
    std::deque<Node> nodes_;
    // Whether an object has layout groups, by object index, packed small: the input hash
    // walks every UI object each pass and needs its node only where there are groups.
    struct LayoutMark {
        ObjectId id;
        uint32_t hasLayouts = 0;
        uint64_t checkedVersion = 0;
    };
    std::vector<LayoutMark> layoutMarks_;
    bool HasLayouts(const GameObject& obj);
    // Every canvas of the loaded scenes in hierarchy order; looked up once a frame and
    // whenever a canvas changes, instead of at every pass.
    std::vector<Ref<Canvas>> canvases_;
    bool canvasesStale_ = true;
    uint64_t canvasesVersion_ = 0;  // GameObject::HierarchyVersion() when they were found
    uint64_t canvasSearches_ = 0;
    uint64_t lateLayoutFrame_ = 0;  // the frame whose after-late-update pass ran last
    uint64_t lateLayoutVersion_ = 0;
    uint64_t layoutPasses_ = 0;
    uint64_t layoutSkips_ = 0;
    bool inputsKnown_ = false;  // inputs_ describes what the last pass left
    uint64_t inputs_ = 0;
    uint64_t inputsVersion_ = 0;
    Vector2 inputsCanvasSize_;
    std::vector<const GameObject*> layoutRoots_;  // a pass's root canvases
    std::vector<Canvas*> sortedCanvases_;         // CollectGraphics's canvases in drawing order
    std::vector<GraphicEntry> drawEntries_;       // BuildDrawList's graphics

public:
    // Full layout passes so far (for tests and benchmarks).
    uint64_t LayoutPasses() const { return layoutPasses_; }
    // Passes skipped because nothing they read had changed.
    uint64_t LayoutSkips() const { return layoutSkips_; }
    // The draw list's graphics, kept from frame to frame so a frame allocates nothing.
    std::vector<GraphicEntry>& DrawEntries() { return drawEntries_; }
    uint64_t pass_ = 0;
    // Where copied objects stood when they were copied, by the copied component's id.
    std::unordered_map<uint32_t, PositionRecord> copies_;
    std::vector<Subscription> hooks_;  // last: they end first, before what they reach
};
