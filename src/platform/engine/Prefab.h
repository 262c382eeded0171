// Templates. A prefab is a named builder of an object tree. Instantiate runs the builder
// afresh under a parent, then gives the new tree its life-cycle calls. Template() shows
// the tree as a template object that belongs to no scene (lookups skip it, it never gets
// life-cycle calls): code that reads a template's values looks there.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

class GameObject;

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
    ~Prefab();

    const std::string& Name() const { return name_; }
    GameObject* Template();  // built once per engine run, on first use
    void Build(GameObject& root) const { build_(root); }

private:
    std::string name_;
    Builder build_;
    Ref<GameObject> template_;
};

using PrefabRef = std::shared_ptr<Prefab>;

// A copy of the template under parent (null: a root of the active scene).
GameObject* Instantiate(const Prefab& prefab, GameObject* parent);
// A copy of a live object and its subtree; every component on it must support Clone().
GameObject* Instantiate(const GameObject& original, GameObject* parent);
