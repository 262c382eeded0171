/*
 * Turns raw input into calls on UI components. Process handles events in order and keeps one
 * record per pointer id; Down, Move and Up each raycast first, then update the hover chain, and
 * then deliver press, drag or click calls. The record carries the press and drag targets from Down
 * to the later events. Text goes to the focused input field, which a press chooses. Handlers may
 * change the tree at any point, so targets are held as Refs and looked up again.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

Vector2 PointerEventData::CanvasPosition() const { return CanvasScaler::ScreenToCanvas(position); }

namespace {
// Implementing the interface is enough for an ordinary component; a PointerEventTrigger must also
// have an entry for this kind, or it would swallow events it does nothing with.
template <class I> bool Takes(Component* c) {
    if (!c->isActiveAndEnabled() || dynamic_cast<I*>(c) == nullptr) return false;
    if (auto* t = dynamic_cast<PointerEventTrigger*>(c)) return t->Has(I::kKind);
    return true;
}

template <class I> bool HasHandler(const GameObject& o) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i)
        if (Takes<I>(o.ComponentAt(i))) return true;
    return false;
}

// The first object from `o` up that takes events of this kind.
template <class I> GameObject* FindHandler(GameObject* o) {
    for (; o; o = o->Parent())
        if (HasHandler<I>(*o)) return o;
    return nullptr;
}

// Every component of `o` that takes the event; handlers may change the tree, so the list
// is taken first and each one is checked again before its call.
template <class I, class F> void Execute(GameObject* o, F&& call) {
    if (!o) return;
    std::vector<Ref<Component>> targets;
    for (std::size_t i = 0; i < o->ComponentCount(); ++i)
        if (Takes<I>(o->ComponentAt(i))) targets.emplace_back(o->ComponentAt(i));
    // A handler may destroy or disable a later target, which is then skipped. The cast needs no
    // check, because Takes has already found the interface.
    for (auto& r : targets) {
        Component* c = r.Get();
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
    }
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& g) {
    return std::find(chain.begin(), chain.end(), g) != chain.end();
}
}  // namespace

void EventSystem::Process(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        switch (e.type) {
            // Indexing creates the record when a pointer is first seen.
            case InputEventType::PointerDown: Down(pointers_[e.pointerId], e.position); break;
            case InputEventType::PointerMove: Move(pointers_[e.pointerId], e.position); break;
            case InputEventType::PointerUp: {
                auto it = pointers_.find(e.pointerId);
                // A release without a matching press is dropped, for example from a pointer that
                // only hovered.
                if (it == pointers_.end() || !it->second.held) break;
                Up(it->second, e.position);
                // A lifted finger leaves nothing behind; keep the record while it hovers.
                if (releaseEndsHover) pointers_.erase(e.pointerId);
                break;
            }
            case InputEventType::Text: {
                InputField* f = Focused();
                if (f && f->isActiveAndEnabled() && f->IsInteractable()) f->ProcessTextInput(e.text);
                break;
            }
            default: break;
        }
    }
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) {
    // Each pointer event sees the layout as it stands: earlier handlers may have moved things.
    ui_.Layout();
    std::vector<GraphicEntry> entries;
    ui_.CollectGraphics(entries);
    const Vector2 canvasPoint = CanvasScaler::ScreenToCanvas(screenPoint);
    // Entries are in drawing order, so walking backwards meets the topmost graphic first, and the
    // first to pass every test wins.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || !it->canvasRaycasts) continue;
        // Only a group that does not block lets the pointer through; a non-interactable one
        // still covers what lies below (its widgets are off, see Selectable).
        if (!it->group.blocksRaycasts) continue;
        // Clip rectangles are in canvas units, unlike the screen point.
        if (it->clip && !it->clip->Contains(canvasPoint)) continue;
        GameObject& o = *g->gameObject();
        const Vector3 scale = o.LossyScale();
        // An axis scaled to zero leaves no area to hit and cannot be inverted into a local point.
        if (scale.x == 0 || scale.y == 0) continue;
        const Vector2 local = RectTransform::ScreenToLocal(o, screenPoint);
        if (!ui_.RectOf(o).Contains(local)) continue;
        if (!g->AcceptsPoint(screenPoint, local)) continue;
        // Collected as Refs before the first call, so a filter that destroys another one does not
        // leave a dangling pointer. One refusal rejects the graphic, and the search goes on below
        // it.
        std::vector<Ref<Component>> filters;
        for (Component* c : ui_.PartsOf(o).filters) filters.emplace_back(c);
        bool valid = true;
        for (auto& r : filters) {
            Component* c = r.Get();
            if (c && c->isActiveAndEnabled() &&
                !dynamic_cast<IRaycastFilter*>(c)->IsRaycastLocationValid(screenPoint)) {
                valid = false;
                break;
            }
        }
        if (valid) return &o;
    }
    return nullptr;
}

GameObject* EventSystem::Hovered(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.data.pointerEnter.Get();
}

GameObject* EventSystem::Pressed(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.data.pointerPress.Get();
}

InputField* EventSystem::Focused() const { return focused_.Get(); }

// focused_ changes before either field is told, so both callbacks already see the new focus. If
// the old field's callback moves the focus elsewhere, the second check keeps `field` from being
// told it has it.
void EventSystem::SetFocus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    focused_ = field;
    if (old) old->FocusChanged(false);
    if (field && focused_ == field) field->FocusChanged(true);
}

// The chain runs from the target up to its root, and only the difference between old and new chain
// is notified. Moving from X to its sibling Y exits X and enters Y, while their common parent
// hears nothing. A null target exits everything. The record is updated before the calls, so
// handlers see the new hover state.
void EventSystem::MoveHover(PointerRecord& rec, GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = target; g; g = g->Parent()) chain.emplace_back(g);
    const std::vector<Ref<GameObject>> old = std::move(rec.hovered);
    rec.hovered = chain;
    rec.data.pointerEnter = target;
    for (const Ref<GameObject>& g : old)
        if (g && !Contains(chain, g))
            Execute<IPointerExit>(g.Get(), [&](IPointerExit& h) { h.OnPointerExit(rec.data); });
    for (const Ref<GameObject>& g : chain)
        if (g && !Contains(old, g))
            Execute<IPointerEnter>(g.Get(), [&](IPointerEnter& h) { h.OnPointerEnter(rec.data); });
}

// Pressing empty space, another kind of widget or a non-interactable field clears the focus. A
// button nested in an input field therefore takes the focus away from it, being the nearer widget.
void EventSystem::UpdateFocus(GameObject* hit) {
    // The press goes to the nearest widget; the focus follows when that is an input field.
    Selectable* widget = nullptr;
    for (GameObject* g = hit; g && !widget; g = g->Parent())
        for (Selectable* s : g->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) {
                widget = s;
                break;
            }
    auto* field = dynamic_cast<InputField*>(widget);
    if (field && !field->IsInteractable()) field = nullptr;
    if (field != Focused()) SetFocus(field);
}

void EventSystem::Down(PointerRecord& rec, Vector2 position) {
    PointerEventData& d = rec.data;
    // A fresh press starts with no movement; a repeated press of a held pointer measures from its
    // last position.
    d.delta = rec.held ? position - d.position : Vector2{};
    d.position = position;
    rec.held = true;
    d.held = true;
    GameObject* hit = Raycast(position);
    d.pointerCurrentRaycast = hit;
    MoveHover(rec, hit);

    // The press state is reset before OnPointerDown runs, so what a handler changes in it holds
    // for this press.
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = position;
    d.rawPointerPress = hit;
    UpdateFocus(hit);

    // An object that takes pointer-down owns the press, even if it takes no clicks; only without
    // one does the nearest click handler own it. Up compares this owner with the click handler, so
    // a child taking only pointer-down inside a button keeps that button from being clicked.
    GameObject* pressed = FindHandler<IPointerDown>(hit);
    if (pressed)
        Execute<IPointerDown>(pressed, [&](IPointerDown& h) { h.OnPointerDown(d); });
    else
        pressed = FindHandler<IPointerClick>(hit);
    d.pointerPress = pressed;
    // Searched for separately from the press, so the drag may belong to an ancestor, such as a
    // scrolling area around a button.
    d.pointerDrag = FindHandler<IDrag>(hit);
}

void EventSystem::Move(PointerRecord& rec, Vector2 position) {
    PointerEventData& d = rec.data;
    d.delta = position - d.position;
    d.position = position;
    GameObject* hit = Raycast(position);
    d.pointerCurrentRaycast = hit;
    MoveHover(rec, hit);
    if (!rec.held) return;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    // Distance is measured from the press position, not from the last move. With a threshold of
    // 10, two moves of 6 in one direction start the drag on the second. Once begun, it continues
    // even if the pointer returns.
    if (!d.dragging && (!d.useDragThreshold || Vector2::Distance(position, d.pressPosition) >= dragThreshold)) {
        Execute<IBeginDrag>(drag, [&](IBeginDrag& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag that is not the pressed object's own ends the press: no click.
        if (GameObject* press = d.pointerPress.Get(); press && press != drag) {
            Execute<IPointerUp>(press, [&](IPointerUp& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    // The move that begins a drag also delivers its first OnDrag. The target is read again because
    // the handlers above may have removed it.
    if (d.dragging) Execute<IDrag>(d.pointerDrag.Get(), [&](IDrag& h) { h.OnDrag(d); });
}

// Calls go out in a fixed order: hover changes, pointer up, click, end of drag. The press fields
// are cleared only afterwards, since the handlers and the tests between them still need them.
void EventSystem::Up(PointerRecord& rec, Vector2 position) {
    PointerEventData& d = rec.data;
    d.delta = position - d.position;
    d.position = position;
    GameObject* hit = Raycast(position);
    d.pointerCurrentRaycast = hit;
    MoveHover(rec, hit);

    GameObject* press = d.pointerPress.Get();
    if (press) Execute<IPointerUp>(press, [&](IPointerUp& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = FindHandler<IPointerClick>(d.pointerCurrentRaycast.Get());
    // A click needs the release to resolve to the object that owns the press. The press is tested
    // again because OnPointerUp may have cancelled it. An object dragged by itself keeps its
    // press, so releasing over it can still click.
    if (press && press == clickHandler && d.eligibleForClick && d.pointerPress.Get() == press)
        Execute<IPointerClick>(press, [&](IPointerClick& h) { h.OnPointerClick(d); });
    if (d.dragging && d.pointerDrag) Execute<IEndDrag>(d.pointerDrag.Get(), [&](IEndDrag& h) { h.OnEndDrag(d); });

    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    rec.held = false;
    d.held = false;
    // Sends the remaining exits while the record still exists; Process erases it right after.
    if (releaseEndsHover) MoveHover(rec, nullptr);
}
