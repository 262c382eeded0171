#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace {
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool HasEnabledMask(const GameObject& o) {
    const auto* m = o.GetComponent<RectMask2D>();
    return m && m->enabled();
}

void Visit(const GameObject& o, GroupState group, std::optional<Rect> clip, bool raycasts, bool isStart,
           std::vector<GraphicEntry>& out) {
    if (!o.activeInHierarchy() || o.IsDestroyPending()) return;
    if (!isStart) {
        const auto* c = o.GetComponent<Canvas>();
        if (c && c->enabled() && c->overrideSorting) return;  // drawn as a canvas of its own
    }
    group = group.Below(o);
    if (HasEnabledMask(o)) clip = Intersect(clip, RectTransform::WorldRect(o));
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back({g, group, raycasts, clip});
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), group, clip, raycasts, false, out);
}
}  // namespace

UiSystem::UiSystem() : engine_(Engine::Current()), events_(*this) {
    hooks_.push_back(engine_.AddFrameHook(FramePhase::AfterEvents, [this] { Layout(); }));
    hooks_.push_back(engine_.AddFrameHook(FramePhase::PointerEvents, [this] {
        Layout();
        events_.Process(engine_.Input().EventsThisFrame());
    }));
    hooks_.push_back(engine_.AddFrameHook(FramePhase::AfterLateUpdate, [this] { Layout(); }));
    hooks_.push_back(engine_.AddResizeHook([this](Vector2) { Layout(); }));
}

UiSystem::~UiSystem() {
    for (int id : hooks_) engine_.RemoveHook(id);
}

UiSystem& UiSystem::Get() { return Engine::Current().State<UiSystem>(); }

void NoteUiCopy(const Component& copy, const Component& original) {
    if (Engine::Exists() && original.gameObject()) UiSystem::Get().NoteCopy(copy, *original.gameObject());
}

void UiSystem::NoteCopy(const Component& copy, const GameObject& original) {
    // Copies that never reach a canvas leave their note behind; drop the dead ones now and then.
    if (copies_.size() > 4096) std::erase_if(copies_, [](const auto& kv) { return !Object::Alive(kv.second.id); });
    copies_[copy.Id().index] = {copy.Id(), original.transform.localPosition.XY(), original.rect.anchoredPosition};
}

void UiSystem::Layout() {
    const Vector2 canvasSize = CanvasScaler::CanvasSize();
    std::vector<const GameObject*> done;
    for (Canvas* c : engine_.FindAll<Canvas>()) {
        GameObject& root = *c->gameObject();
        if (!RectTransform::IsRootCanvas(root)) continue;
        if (std::find(done.begin(), done.end(), &root) != done.end()) continue;
        done.push_back(&root);
        // A root canvas covers the window.
        root.isRect = true;
        root.rect.anchorMin = root.rect.anchorMax = root.rect.pivot = {0.5f, 0.5f};
        root.rect.anchoredPosition = {};
        root.rect.sizeDelta = canvasSize;
        const Vector3 at = root.WorldPosition();
        if (at.x != canvasSize.x / 2 || at.y != canvasSize.y / 2) root.SetWorldPosition({canvasSize.x / 2, canvasSize.y / 2, at.z});
        LayoutChildren(root, RectTransform::LocalRect(root));
    }
}

void UiSystem::LayoutChildren(GameObject& obj, Rect rect) {
    for (LayoutGroup* g : obj.GetComponents<LayoutGroup>())
        if (g->enabled()) g->SetLayout(obj, {rect.width, rect.height});
    for (std::size_t i = 0; i < obj.ChildCount(); ++i) {
        GameObject& child = *obj.Child(i);
        Rect childRect;
        if (child.isRect) {
            SyncPosition(child, rect);
            const RectTransformData& d = child.rect;
            const Vector2 size = Vector2{rect.width, rect.height}.Scale(d.anchorMax - d.anchorMin) + d.sizeDelta;
            childRect = {-d.pivot.x * size.x, -d.pivot.y * size.y, size.x, size.y};
        }
        LayoutChildren(child, childRect);
    }
}

void UiSystem::SyncPosition(GameObject& obj, Rect parentRect) {
    const RectTransformData& d = obj.rect;
    const Vector2 t{d.anchorMin.x + (d.anchorMax.x - d.anchorMin.x) * d.pivot.x,
                    d.anchorMin.y + (d.anchorMax.y - d.anchorMin.y) * d.pivot.y};
    const Vector2 ref{parentRect.x + parentRect.width * t.x, parentRect.y + parentRect.height * t.y};
    const Vector2 local = obj.transform.localPosition.XY();
    PositionRecord& rec = written_[obj.Id().index];
    if (rec.id != obj.Id()) {
        // A copy of a laid-out object starts from where the original stood.
        for (std::size_t i = 0; i < obj.ComponentCount() && rec.id != obj.Id(); ++i) {
            const ObjectId cid = obj.ComponentAt(i)->Id();
            auto it = copies_.find(cid.index);
            if (it == copies_.end() || it->second.id != cid) continue;
            rec = {obj.Id(), it->second.local, it->second.anchored};
            copies_.erase(it);
        }
    }
    if (rec.id == obj.Id()) {
        // anchoredPosition moved by code wins; otherwise a moved local position is taken over.
        if (obj.rect.anchoredPosition == rec.anchored && local != rec.local) obj.rect.anchoredPosition = local - ref;
    } else {
        rec.id = obj.Id();
        if (local != Vector2{}) obj.rect.anchoredPosition = local - ref;
    }
    const Vector2 placed = ref + obj.rect.anchoredPosition;
    obj.transform.localPosition.x = placed.x;
    obj.transform.localPosition.y = placed.y;
    rec.local = placed;
    rec.anchored = obj.rect.anchoredPosition;
}

void UiSystem::CollectGraphics(std::vector<GraphicEntry>& out) const {
    out.clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : engine_.FindAll<Canvas>()) {
        if (!c->isActiveAndEnabled() || !c->SortsItself() || c->gameObject()->IsDestroyPending()) continue;
        const bool dup = std::any_of(canvases.begin(), canvases.end(),
                                     [c](Canvas* o) { return o->gameObject() == c->gameObject(); });
        if (!dup) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingLayerID != b->sortingLayerID) return a->sortingLayerID < b->sortingLayerID;
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : canvases) {
        const GameObject& root = *c->gameObject();
        GroupState group;
        std::optional<Rect> clip;
        if (const GameObject* p = root.Parent()) {
            group = GroupState::Of(*p);
            for (const GameObject* g = p; g; g = g->Parent())
                if (HasEnabledMask(*g)) clip = Intersect(clip, RectTransform::WorldRect(*g));
        }
        Visit(root, group, clip, c->ReceivesRaycasts(), true, out);
    }
}
