/*
 * Keeps the tree of scene objects: each object owns its children and components, while a root is
 * owned by its scene's list. Moving an object therefore means taking its owning pointer out of one
 * list and putting it into another. Whether an object is active is derived from its own flag and
 * its parent's state, stored, and pushed down the subtree whenever it may have changed. World
 * position, scale and rotation are not stored but worked out by walking up the parents. Structural
 * changes also advance a shared version counter.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns x and y about the z axis and keeps z: (1, 0) by 90 degrees becomes (0, 1). A zero angle
// returns the input exactly, with no trigonometric rounding.
Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)) { HierarchyChanged(); }

GameObject::~GameObject() {
    HierarchyChanged();
    // Children first, then own components, so that nothing below outlives its parent.
    children_.clear();
    // Without the explicit clears components_ would go first, because members are destroyed in
    // reverse order of declaration.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        Scene* scene = Engine::Current().SceneForNewRoots();
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(obj));
    }
    // Set directly, since a new object has no components or children to notify. Under an inactive
    // parent it starts out inactive.
    raw->activeInHierarchy_ = raw->activeSelf_ && raw->ParentActive();
    return raw;
}

bool GameObject::ParentActive() const { return parent_ == nullptr || parent_->activeInHierarchy_; }

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActive();
}

// Under an inactive parent, switching activeSelf_ leaves the result false, so the walk ends here:
// the children depend on nothing else that changed.
void GameObject::RefreshActive() {
    const bool now = activeSelf_ && ParentActive();
    const bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (!changed) return;
    if (Engine::Exists()) {
        Engine& e = Engine::Current();
        // Own components first, then the children in order (parents enable before children;
        // the same order on the way down).
        for (std::size_t i = 0; i < components_.size(); ++i) e.SyncComponent(components_[i].get());
    }
    // Going by index and rereading the size keeps the loop valid if a callback appends to the
    // vector.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    // The owner must be set before the sync, so that the component can already reach its object.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    HierarchyChanged();
    if (Engine::Exists()) Engine::Current().SyncComponent(raw);
}

Scene* GameObject::GetScene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

bool GameObject::IsTemplate() const {
    const Scene* s = GetScene();
    return s != nullptr && s->GetKind() == Scene::Kind::Templates;
}

// Also gives 0 for an object that is in no list.
int GameObject::GetSiblingIndex() const {
    if (parent_) {
        auto& v = parent_->children_;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i].get() == this) return static_cast<int>(i);
    } else if (scene_) {
        auto& v = scene_->roots_;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (list == nullptr) return;
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(list->size()) - 1;
    // Clamping lets SetAsLastSibling pass a huge index. The index means the place in the final
    // list: moving B to 3 in A B C D erases it first, then inserts at the end, giving A C D B.
    index = std::clamp(index, 0, last);
    if (from == index) return;
    HierarchyChanged();
    auto moving = std::move((*list)[static_cast<std::size_t>(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(moving));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ && (parent != nullptr || scene_ != nullptr)) {
        SetAsLastSibling();
        return;
    }
    for (GameObject* g = parent; g; g = g->parent_) assert(g != this && "an object cannot be its own ancestor");
    // Both walk the old parent chain, so they must be read before the object is unlinked.
    const Vector3 world = WorldPosition();
    Scene* scene = GetScene();

    std::unique_ptr<GameObject> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            // Holds ownership between the two lists; erasing the entry without this would delete
            // the object.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    assert(self);
    HierarchyChanged();
    if (parent) {
        parent_ = parent;
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = scene;
        scene->roots_.push_back(std::move(self));
    }
    // Needs the new parent_ in place, as it inverts that parent's transform. Local rotation and
    // scale stay as they were.
    if (worldPositionStays) SetWorldPosition(world);
    RefreshActive();
}

Vector3 GameObject::LossyScale() const {
    Vector3 s = transform.localScale;
    for (const GameObject* g = parent_; g; g = g->parent_) s = s.Scale(g->transform.localScale);
    return s;
}

float GameObject::WorldRotationZ() const {
    float r = transform.localEulerAngles.z;
    for (const GameObject* g = parent_; g; g = g->parent_) r += g->transform.localEulerAngles.z;
    return r;
}

// Scale, then rotate, then translate. Local (1, 0) under a parent at (5, 0) with scale 2 and 90
// degrees becomes (2, 0), (0, 2), and finally (5, 2).
Vector3 GameObject::WorldPosition() const {
    if (!parent_) return transform.localPosition;
    const Vector3 scaled = transform.localPosition.Scale(parent_->LossyScale());
    return parent_->WorldPosition() + RotateZ(scaled, parent_->WorldRotationZ());
}

void GameObject::SetWorldPosition(Vector3 p) {
    if (!parent_) {
        transform.localPosition = p;
        return;
    }
    // Undoes the steps of WorldPosition in reverse: (5, 2) gives (0, 2), then (2, 0), then (1, 0).
    Vector3 local = RotateZ(p - parent_->WorldPosition(), -parent_->WorldRotationZ());
    const Vector3 s = parent_->LossyScale();
    // An axis scaled to zero has no inverse; its local coordinate becomes 0 instead of a division
    // by zero.
    local = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
    transform.localPosition = local;
}
