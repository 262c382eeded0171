// The base of every game component. Life-cycle calls come from the engine in the order
// documented in Engine.h; fields are public and given their values by the scene builder.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class GameObject;
struct Transform;

// Anything that must end with a lifetime (a subscription, say). Destroying it ends it.
class Disposable {
public:
    virtual ~Disposable() = default;
    // True once it has ended by itself (a timer that fired): the lifetime may drop it.
    virtual bool Ended() const { return false; }
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);  // a copy belongs to no object yet
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    template <class T> T* GetComponent() const;

    // Routines, by name. Starting one on an inactive object logs a warning and does nothing.
    void StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);  // every running routine of that name
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    // Lifetimes: ended when this component is destroyed / each time it is disabled.
    // AddUntilDisabled ends d at once when the component is not enabled now;
    // AddUntilNextDisable keeps it until the component's next disable (after it has been
    // enabled) or its destruction, and ends it at once only on a destroyed component.
    void AddToLifetime(std::unique_ptr<Disposable> d);
    void AddUntilDisabled(std::unique_ptr<Disposable> d);
    void AddUntilNextDisable(std::unique_ptr<Disposable> d);

    // Copy support for Instantiate(live object): components that can be copied return a
    // copy of themselves (std::make_unique<T>(*this)); the default cannot be copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // App events, delivered to every live component.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;
    friend GameObject* Instantiate(const GameObject& original, GameObject* parent);

    struct RoutineSlot {
        std::string name;
        Routine::Handle root;
        Routine::Handle leaf;
        bool running = false;        // being resumed right now
        bool stopRequested = false;  // stopped while running: ends after this resume
    };
    void ResumeRoutines(bool endOfFrame);
    void RunSlot(RoutineSlot& slot);
    static void DestroyChain(RoutineSlot& slot);
    void PruneRoutines();
    void PruneLifetimes();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;  // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    int updateIndex_ = -1;  // slot in the engine's update list
    bool routineOwner_ = false;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    std::vector<std::unique_ptr<Disposable>> lifetime_;
    std::vector<std::unique_ptr<Disposable>> untilDisabled_;
    std::size_t pruneAt_ = 64;  // lifetime lists drop ended entries when they grow past this
};
