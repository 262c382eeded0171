// A scene: the root objects it owns. Three kinds: the ordinary scenes a builder makes,
// the one scene of objects that survive scene changes, and the store of templates,
// which is never "loaded" (lookups skip it and its objects get no life-cycle calls).
#pragma once

#include <memory>
#include <string>
#include <vector>

class GameObject;

class Scene {
public:
    enum class Kind { Normal, Persistent, Templates };

    Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
    const std::string& Name() const { return name_; }
    Kind GetKind() const { return kind_; }
    bool IsLoaded() const { return kind_ != Kind::Templates; }
    std::size_t RootCount() const { return roots_.size(); }
    GameObject* Root(std::size_t i) const { return roots_[i].get(); }

private:
    friend class Engine;
    friend class GameObject;
    friend class Prefab;
    std::string name_;
    Kind kind_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// A background scene load. Progress climbs to 0.9 over a few frames; the scene is
// activated (the old scenes unloaded, the new one built and started) once progress
// has reached 0.9 and allowSceneActivation is true; then progress is 1 and isDone.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    int framesLoaded = 0;
};
