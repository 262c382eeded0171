// Scene objects: a name, an own active flag, a parent with ordered children, a
// transform (and, on UI objects, rect-transform data), and the components it owns.
#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class Scene;

struct Transform {
    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    Vector3 localEulerAngles;  // degrees; the 2D game only turns about z
};

// Rect-transform data of a UI object; the UI layer does the layout arithmetic and
// writes the resulting local position.
struct RectTransformData {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

class GameObject : public Object {
public:
    // Creates an object under `parent`, or as a root of the scene being built / the
    // active scene when parent is null.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    Transform transform;
    bool isRect = false;  // carries rect-transform data (UI object)
    RectTransformData rect;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    GameObject* Parent() const { return parent_; }
    // Moves the object under a new parent (null: root of its current scene), at the end
    // of the children. With worldPositionStays the world position is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    std::size_t ChildCount() const { return children_.size(); }
    GameObject* Child(std::size_t i) const { return children_[i].get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Scene* GetScene() const;  // the scene of its root; a template store for templates
    bool IsTemplate() const;

    Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 p);
    Vector3 LossyScale() const;
    float WorldRotationZ() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t i) const { return components_[i].get(); }

    bool IsDestroyPending() const { return destroyPending_; }

    // Changes whenever an object is made or destroyed, a component is added or removed, or
    // an object moves to another parent, sibling place or scene (not on (de)activation).
    // Lists found by walking the scenes (the UI's canvases) are kept while it stands still.
    static uint64_t HierarchyVersion() { return hierarchyVersion_; }

private:
    friend class Engine;
    friend class Component;
    friend class Scene;
    friend class Prefab;
    friend GameObject* Instantiate(const GameObject& original, GameObject* parent);

    static void HierarchyChanged() { ++hierarchyVersion_; }
    static inline uint64_t hierarchyVersion_ = 1;

    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActive();  // recompute activeInHierarchy for this subtree, run life cycle
    bool ParentActive() const;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }
