/*
 * Turns anchors into positions top down and flattens the canvases into one ordered list of
 * graphics. A pass walks from each root canvas through LayoutChildren, where SyncPosition
 * reconciles the two ways code can move an object, and ends by recording a hash of what it left,
 * which LayoutIfChanged compares later. CollectGraphics walks the same trees separately, carrying
 * alpha groups and clips downwards. These walks share the per-object cache behind NodeOf, which is
 * checked by object id and hierarchy version before use.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace {
// No value in `a` means unclipped so far, so `b` becomes the clip. Rectangles that do not meet
// give an empty clip, not a missing one, which would mean unclipped: spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and a width of 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Compares ids position by position, so a component replaced by another, or a changed order,
// counts as a change even when the number is the same.
bool SameComponents(const GameObject& obj, const std::vector<ObjectId>& ids) {
    if (obj.ComponentCount() != ids.size()) return false;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (obj.ComponentAt(i)->Id() != ids[i]) return false;
    return true;
}
}  // namespace

UiSystem::UiSystem() : engine_(Engine::Current()), events_(*this) {
    hooks_.push_back(engine_.AddFrameHook(FramePhase::AfterEvents, [this] { LayoutIfChanged(); }));
    hooks_.push_back(engine_.AddFrameHook(FramePhase::PointerEvents,
                                          [this] { events_.Process(engine_.Input().EventsThisFrame()); }));
    // Frame and version are noted even when the pass was skipped, since the standing layout is
    // then current too. The version is read after the layout, so LayoutForDrawing compares against
    // the state the pass left.
    hooks_.push_back(engine_.AddFrameHook(FramePhase::AfterLateUpdate, [this] {
        LayoutIfChanged();
        lateLayoutFrame_ = engine_.clock.frameCount;
        lateLayoutVersion_ = GameObject::HierarchyVersion();
    }));
    hooks_.push_back(engine_.AddResizeHook([this](Vector2) { Layout(); }));
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get() { return Engine::Current().State<UiSystem>(); }

// Without a running engine, or for an original that belongs to no object, no note is left;
// SyncPosition then treats the copy like any newly made object.
void NoteUiCopy(const Component& copy, const Component& original) {
    if (Engine::Exists() && original.gameObject()) UiSystem::Get().NoteCopy(copy, *original.gameObject());
}

void UiSystem::NoteCopy(const Component& copy, const GameObject& original) {
    // Copies that never reach a canvas leave their note behind; drop the dead ones now and then.
    if (copies_.size() > 4096) std::erase_if(copies_, [](const auto& kv) { return !Object::Alive(kv.second.id); });
    // Keyed by index for a quick lookup, with the whole id kept beside it: an index can pass to
    // another object, and SyncPosition uses the note only when the ids agree.
    copies_[copy.Id().index] = {copy.Id(), original.transform.localPosition.XY(), original.rect.anchoredPosition};
}

// Costs least when nothing changed: the same hierarchy version returns at once, a new version with
// the same component ids only renews the stamp, and anything else looks the parts up again. The
// raw pointers in Parts rely on this check, so fetch them through here instead of keeping them
// across hierarchy changes.
UiSystem::Node& UiSystem::NodeOf(const GameObject& obj) {
    const uint32_t index = obj.Id().index;
    if (index >= nodes_.size()) nodes_.resize(index + 1);
    Node& n = nodes_[index];
    const uint64_t version = GameObject::HierarchyVersion();
    if (n.id != obj.Id()) {
        // The slot belonged to another object. Everything goes, including `placed` and `written`,
        // or the new object would be compared with a stranger's position.
        n = Node{};
        n.id = obj.Id();
    } else if (n.checkedVersion == version) {
        return n;  // no component came or went anywhere since the last look
    } else if (SameComponents(obj, n.componentIds)) {
        n.checkedVersion = version;
        return n;
    }
    n.checkedVersion = version;
    // New object, or its components changed: look its parts up again.
    n.componentIds.clear();
    for (std::size_t i = 0; i < obj.ComponentCount(); ++i) n.componentIds.push_back(obj.ComponentAt(i)->Id());
    // Only the parts are rebuilt; the position record and rectangle survive, so adding a component
    // does not make a placed object count as new.
    Parts& p = n.parts;
    p = Parts{};
    p.canvas = obj.GetComponent<Canvas>();
    p.mask = obj.GetComponent<RectMask2D>();
    p.groups = obj.GetComponents<CanvasGroup>();
    p.graphics = obj.GetComponents<Graphic>();
    p.layouts = obj.GetComponents<LayoutGroup>();
    for (Component* c : obj.GetComponents<Component>())
        if (dynamic_cast<IRaycastFilter*>(c)) p.filters.push_back(c);
    return n;
}

const std::vector<Ref<Canvas>>& UiSystem::Canvases() {
    // Found again when a canvas was enabled, disabled or destroyed, or anything in the
    // hierarchy moved (objects made, destroyed, reparented, reordered).
    if (canvasesStale_ || canvasesVersion_ != GameObject::HierarchyVersion()) {
        canvasesStale_ = false;
        canvasesVersion_ = GameObject::HierarchyVersion();
        ++canvasSearches_;
        canvases_.clear();
        for (Canvas* c : engine_.FindAll<Canvas>()) canvases_.emplace_back(c);
    }
    return canvases_;
}

const UiSystem::Parts& UiSystem::PartsOf(const GameObject& obj) { return NodeOf(obj).parts; }

Rect UiSystem::RectOf(const GameObject& obj) {
    const Node& n = NodeOf(obj);
    // A pass stamps each rectangle it computes, so an older stamp means a stale one. This also
    // holds during a pass: objects not yet visited are worked out afresh.
    return n.rectPass == pass_ ? n.rect : RectTransform::LocalRect(obj);
}

void UiSystem::LayoutForDrawing() {
    if (engine_.InFrame() && lateLayoutFrame_ == engine_.clock.frameCount &&
        lateLayoutVersion_ == GameObject::HierarchyVersion())
        return;
    Layout();
}

void UiSystem::Layout() {
    // Raising the number makes the rectangles of earlier passes stale at once, with no walk to
    // clear them.
    ++pass_;
    ++layoutPasses_;
    const Vector2 canvasSize = CanvasScaler::CanvasSize();
    std::vector<const GameObject*>& done = layoutRoots_;  // kept: no allocation a frame
    done.clear();
    for (const Ref<Canvas>& ref : Canvases()) {
        Canvas* c = ref.Get();
        if (!c) continue;
        GameObject& root = *c->gameObject();
        if (!RectTransform::IsRootCanvas(root)) continue;
        // Two canvases on one object would otherwise lay the same tree out twice.
        if (std::find(done.begin(), done.end(), &root) != done.end()) continue;
        done.push_back(&root);
        // A root canvas covers the window.
        root.isRect = true;
        // With a centred pivot the local rectangle runs from minus half to plus half the size. On
        // an 800 x 600 canvas the root stands at (400, 300) with the rectangle (-400, -300, 800,
        // 600), and so covers 0..800 by 0..600.
        root.rect.anchorMin = root.rect.anchorMax = root.rect.pivot = {0.5f, 0.5f};
        root.rect.anchoredPosition = {};
        root.rect.sizeDelta = canvasSize;
        const Vector3 at = root.WorldPosition();
        if (at.x != canvasSize.x / 2 || at.y != canvasSize.y / 2)
            root.SetWorldPosition({canvasSize.x / 2, canvasSize.y / 2, at.z});
        Node& n = NodeOf(root);
        n.rect = {-canvasSize.x / 2, -canvasSize.y / 2, canvasSize.x, canvasSize.y};
        n.rectPass = pass_;
        LayoutChildren(root, n.rect);
    }
    // Hashed after the pass, because the pass itself writes positions and rect data; a hash taken
    // before it would not match the next check even if no code touched anything.
    inputs_ = InputsHash();
    inputsVersion_ = GameObject::HierarchyVersion();
    inputsCanvasSize_ = canvasSize;
    inputsKnown_ = true;
}

void UiSystem::LayoutIfChanged() {
    // The cheap tests come first and the tree walk last. The stale flag must be read before
    // InputsHash, which calls Canvases() and thereby clears it.
    if (inputsKnown_ && !canvasesStale_ && inputsVersion_ == GameObject::HierarchyVersion() &&
        inputsCanvasSize_ == CanvasScaler::CanvasSize() && InputsHash() == inputs_) {
        ++layoutSkips_;
        return;
    }
    Layout();
}

// Picks its roots as Layout does and includes their world position, so a root that code has moved
// brings on a pass that puts it back.
uint64_t UiSystem::InputsHash() {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const Ref<Canvas>& ref : Canvases()) {
        const Canvas* c = ref.Get();
        if (!c) continue;
        const GameObject& root = *c->gameObject();
        if (!RectTransform::IsRootCanvas(root)) continue;
        const Vector3 at = root.WorldPosition();
        for (float v : {at.x, at.y, at.z}) LayoutGroup::Mix(h, v);
        HashTree(root, h);  // a root listed twice is hashed twice: the same every time
    }
    return h;
}

void UiSystem::HashTree(const GameObject& obj, uint64_t& h) {
    using G = LayoutGroup;
    // The flags take bits 0 to 2 and the child count the bits above: an active rect object with
    // three children, not pending destruction, gives 1 + 2 + 24 = 27.
    G::Mix(h,
           uint64_t{obj.isRect} | uint64_t{obj.activeSelf()} << 1 | uint64_t{obj.IsDestroyPending()} << 2 |
               uint64_t{obj.ChildCount()} << 3);
    const RectTransformData& d = obj.rect;
    G::Mix(h, d.anchorMin.x, d.anchorMin.y);
    G::Mix(h, d.anchorMax.x, d.anchorMax.y);
    G::Mix(h, d.pivot.x, d.pivot.y);
    G::Mix(h, d.anchoredPosition.x, d.anchoredPosition.y);
    G::Mix(h, d.sizeDelta.x, d.sizeDelta.y);
    G::Mix(h, obj.transform.localPosition.x, obj.transform.localPosition.y);
    if (HasLayouts(obj))
        for (const LayoutGroup* g : NodeOf(obj).parts.layouts) {
            // Mixed in before the skip, so switching a group on or off is noticed. The settings of
            // a disabled group are left out because LayoutChildren does not run it.
            G::Mix(h, uint64_t{g->enabled()});
            if (!g->enabled()) continue;
            g->HashSettings(h);
            for (std::size_t i = 0; i < obj.ChildCount(); ++i) {
                const auto* e = obj.Child(i)->GetComponent<LayoutElement>();
                if (!e) continue;
                G::Mix(h, uint64_t{e->enabled()} | uint64_t{e->ignoreLayout} << 1);
                for (float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth,
                                e->flexibleHeight})
                    G::Mix(h, v);
            }
        }
    for (std::size_t i = 0; i < obj.ChildCount(); ++i) HashTree(*obj.Child(i), h);
}

// Answers from the small mark while id and hierarchy version match, and asks NodeOf otherwise.
// NodeOf may grow `nodes_` but not `layoutMarks_`, so the reference `m` stays valid across that
// call.
bool UiSystem::HasLayouts(const GameObject& obj) {
    if (obj.ComponentCount() == 0) return false;
    const uint32_t index = obj.Id().index;
    if (index >= layoutMarks_.size()) layoutMarks_.resize(index + 1);
    LayoutMark& m = layoutMarks_[index];
    const uint64_t version = GameObject::HierarchyVersion();
    if (m.id == obj.Id() && m.checkedVersion == version) return m.hasLayouts != 0;
    m = {obj.Id(), NodeOf(obj).parts.layouts.empty() ? 0u : 1u, version};
    return m.hasLayouts != 0;
}

void UiSystem::LayoutChildren(GameObject& obj, Rect rect) {
    // Groups run before the loop over the children, so what they set on a child is read by
    // SyncPosition and the size calculation in this same pass.
    for (LayoutGroup* g : NodeOf(obj).parts.layouts)
        if (g->enabled()) g->SetLayout(obj, {rect.width, rect.height});
    for (std::size_t i = 0; i < obj.ChildCount(); ++i) {
        GameObject& child = *obj.Child(i);
        // A child that is no rect keeps this default rectangle, which its own children are then
        // laid out against; its node gets no stamp for this pass.
        Rect childRect;
        if (child.isRect) {
            Node& n = NodeOf(child);
            SyncPosition(child, n, rect);
            const RectTransformData& d = child.rect;
            // The anchors' span takes a share of the parent and sizeDelta is added: in an 800 x
            // 600 parent, anchors (0, 0) to (1, 1) with sizeDelta (-20, -20) give 780 x 580. When
            // both anchors coincide, sizeDelta alone is the size.
            const Vector2 size = Vector2{rect.width, rect.height}.Scale(d.anchorMax - d.anchorMin) + d.sizeDelta;
            childRect = {-d.pivot.x * size.x, -d.pivot.y * size.y, size.x, size.y};
            n.rect = childRect;
            n.rectPass = pass_;
        }
        LayoutChildren(child, childRect);
    }
}

// Code may move an object through anchoredPosition or through its local position. Comparing both
// with what was last written tells which one moved; the other is then derived from it. If neither
// moved, anchoredPosition stands and the local position follows the parent's new size.
void UiSystem::SyncPosition(GameObject& obj, Node& node, Rect parentRect) {
    const RectTransformData& d = obj.rect;
    const Vector2 t{d.anchorMin.x + (d.anchorMax.x - d.anchorMin.x) * d.pivot.x,
                    d.anchorMin.y + (d.anchorMax.y - d.anchorMin.y) * d.pivot.y};
    // The anchor point in the parent's local space. For a parent rectangle (-400, -300, 800, 600)
    // and both anchors at (0, 0) it is (-400, -300), so an anchoredPosition of (50, 20) gives the
    // local position (-350, -280). Code that then sets the local x to -340 gets an anchored x of
    // 60.
    const Vector2 ref{parentRect.x + parentRect.width * t.x, parentRect.y + parentRect.height * t.y};
    const Vector2 local = obj.transform.localPosition.XY();
    PositionRecord& rec = node.written;
    if (!node.placed) {
        // A copy of a laid-out object starts from where the original stood.
        for (std::size_t i = 0; i < obj.ComponentCount() && !node.placed; ++i) {
            const ObjectId cid = obj.ComponentAt(i)->Id();
            auto it = copies_.find(cid.index);
            if (it == copies_.end() || it->second.id != cid) continue;
            // The original's position stands in for a last written one, so a move made between the
            // copying and this pass shows up as a difference. The note is used once and erased.
            rec = {obj.Id(), it->second.local, it->second.anchored};
            node.placed = true;
            copies_.erase(it);
        }
    }
    if (node.placed) {
        // anchoredPosition moved by code wins; otherwise a moved local position is taken over.
        if (obj.rect.anchoredPosition == rec.anchored && local != rec.local) obj.rect.anchoredPosition = local - ref;
    } else {
        node.placed = true;
        // With no record to compare, a local position other than zero counts as set by code and is
        // taken over; zero counts as untouched and leaves anchoredPosition in force.
        if (local != Vector2{}) obj.rect.anchoredPosition = local - ref;
    }
    const Vector2 placed = ref + obj.rect.anchoredPosition;
    obj.transform.localPosition.x = placed.x;
    obj.transform.localPosition.y = placed.y;
    // Records exactly the values just written, which is why the next pass can test for equality
    // without a tolerance.
    rec = {obj.Id(), placed, obj.rect.anchoredPosition};
}

void UiSystem::CollectGraphics(std::vector<GraphicEntry>& out) {
    out.clear();
    std::vector<Canvas*>& canvases = sortedCanvases_;  // kept: no allocation a frame
    canvases.clear();
    for (const Ref<Canvas>& ref : Canvases()) {
        Canvas* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || !c->SortsItself() || c->gameObject()->IsDestroyPending()) continue;
        const bool dup = std::any_of(canvases.begin(), canvases.end(),
                                     [c](Canvas* o) { return o->gameObject() == c->gameObject(); });
        if (!dup) canvases.push_back(c);
    }
    // A stable insertion sort: a handful of canvases, and std::stable_sort would take a
    // buffer from the heap every frame.
    const auto before = [](const Canvas* a, const Canvas* b) {
        // The layer decides first, then the order within it. Equal canvases are not swapped, so
        // they keep their hierarchy order: orders 5, 0, 5 become 0, 5, 5 with the two fives as
        // they were.
        if (a->sortingLayerID != b->sortingLayerID) return a->sortingLayerID < b->sortingLayerID;
        return a->sortingOrder < b->sortingOrder;
    };
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && before(canvases[j], canvases[j - 1]); --j)
            std::swap(canvases[j], canvases[j - 1]);

    struct Walker {
        UiSystem& ui;
        std::vector<GraphicEntry>& out;
        bool raycasts;
        // Parents come before children and earlier siblings before later ones, which is the
        // drawing order. `group` and `clip` are passed by value, so what an object adds reaches
        // its own subtree and not its siblings. `isStart` lets the canvas being walked past the
        // test that stops at nested ones.
        void Visit(const GameObject& o, GroupState group, std::optional<Rect> clip, bool isStart) {
            if (!o.activeInHierarchy() || o.IsDestroyPending()) return;
            const Parts& p = ui.PartsOf(o);
            // A nested canvas that sorts itself is drawn as a canvas of its own.
            if (!isStart && p.canvas && p.canvas->enabled() && p.canvas->overrideSorting) return;
            group = group.Below(p.groups);
            // Narrowed before the object's own graphics are added, so a mask clips those as well
            // as its descendants.
            if (p.mask && p.mask->enabled()) clip = Intersect(clip, RectTransform::WorldRect(o));
            for (Graphic* g : p.graphics)
                if (g->isActiveAndEnabled()) out.push_back({g, group, raycasts, clip});
            for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), group, clip, false);
        }
    };
    for (Canvas* c : canvases) {
        const GameObject& root = *c->gameObject();
        GroupState group;
        std::optional<Rect> clip;
        // The walk starts at the canvas, so for a nested one the alpha groups and masks of its
        // ancestors have to be gathered here; otherwise it would ignore a faded or clipping
        // parent.
        if (const GameObject* p = root.Parent()) {
            group = GroupState::Of(*p);
            for (const GameObject* g = p; g; g = g->Parent()) {
                const Parts& parts = PartsOf(*g);
                if (parts.mask && parts.mask->enabled()) clip = Intersect(clip, RectTransform::WorldRect(*g));
            }
        }
        Walker{*this, out, c->ReceivesRaycasts()}.Visit(root, group, clip, true);
    }
}
