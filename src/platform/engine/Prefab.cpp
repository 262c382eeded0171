/*
 * Makes object trees in two ways: by running a prefab's builder, or by copying an existing object
 * with its components and children. Template() keeps one built tree in the engine's template store
 * and refers to it by a weak handle.
 */
#include "platform/engine/Prefab.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

Prefab::~Prefab() {
    if (!Engine::Exists()) return;
    if (GameObject* t = template_.Get()) Engine::Current().DestroyImmediate(t);
}

GameObject* Prefab::Template() {
    // The handle turns null once the template is destroyed, for instance with its engine, and the
    // tree is then built again.
    if (GameObject* t = template_.Get()) return t;
    Engine& e = Engine::Current();
    auto obj = std::make_unique<GameObject>(name_);
    GameObject* raw = obj.get();
    raw->scene_ = e.TemplateStore();
    raw->activeInHierarchy_ = raw->activeSelf_;
    // The store takes ownership here; raw stays valid because moving a unique_ptr does not move
    // the object.
    e.TemplateStore()->roots_.push_back(std::move(obj));
    build_(*raw);
    template_ = raw;
    return raw;
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    Engine::BuildScope scope;
    GameObject* root = GameObject::Create(prefab.Name(), parent);
    prefab.Build(*root);
    return root;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Engine::BuildScope scope;
    // Recursive copy; friends of GameObject and Component may reach their insides.
    auto copy = [](auto& self, const GameObject& from, GameObject* under) -> GameObject* {
        GameObject* to = GameObject::Create(from.name, under);
        to->transform = from.transform;
        to->isRect = from.isRect;
        to->rect = from.rect;
        to->activeSelf_ = from.activeSelf_;
        // Parents are copied before their children, so ParentActive() already sees the parent's
        // final state.
        to->activeInHierarchy_ = to->activeSelf_ && to->ParentActive();
        for (const auto& c : from.components_) {
            if (c->destroyed_) continue;
            auto clone = c->Clone();
            if (!clone) {
                Log::Error("A component of \"" + from.name + "\" cannot be copied; the copy goes without it");
                continue;
            }
            to->AttachComponent(std::move(clone));
        }
        for (const auto& child : from.children_) self(self, *child, to);
        return to;
    };
    return copy(copy, original, parent);
}
