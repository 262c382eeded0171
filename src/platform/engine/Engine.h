// One run of the engine: scenes and their objects, the frame loop, time, input, the
// frame hooks the other layers plug into, and the process-wide state of the game.
//
// One frame (Step), in this order:
//   1. platform events -> input state; main-thread hand-overs; hooks(AfterEvents)
//   2. pending Start calls
//   3. hooks(PointerEvents)              — the UI event system
//   4. Update of every component; hooks(AfterUpdate); routines waiting a frame or a time
//   5. hooks(Tweens)
//   6. LateUpdate of every component; hooks(AfterLateUpdate)
//   7. deferred destruction; pending scene loads
//   8. hooks(Draw)
//   9. end-of-frame routines; hooks(EndOfFrame)
//
// Life cycle of a component: Awake once, when its object is first active in the
// hierarchy; OnEnable each time it becomes enabled and active; Start once before its
// first Update; OnDisable each time that ends, and before OnDestroy; OnDestroy when
// destroyed or unloaded. Objects made by a scene builder or by Instantiate get their
// Awake/OnEnable calls after the whole tree is built, in creation order.
//
// Pacing: when must the next frame be stepped? A window run need not step 60 times a
// second while nothing moves; NextWakeDeadline() answers, between two frames, the
// unscaled time (the engine clock's) at which something needs a step:
//   - clock.unscaledTime ("now", Busy()) while something moves frame by frame: a running
//     tween, a routine waiting for the next frame or the end of one, a pending Start, scene
//     load or destruction, a hand-over from another thread, a wake source answering "now",
//     or a component that called RequestFrame() during the last frame (a particle burst, a
//     colour fade);
//   - a later time: the earliest deadline — a routine's WaitSeconds / WaitSecondsUnscaled,
//     a delayed call or a tween's delay, an rx timer or interval tick, a RequestWakeAt();
//   - kNoWake when nothing is due: only input (or a hand-over) wakes the game.
// Game-time deadlines are turned into unscaled time at the current time scale (at scale 0
// game time stands still, so they are never due). Other layers answer for what they run
// through AddWakeSource (the tween system, the rx timers). Requests made during a frame,
// or between two frames, hold until the next Step begins. The answer is advice: stepping
// earlier is always correct, and a step covers all the time that passed, so routines and
// timers see exactly the time they would at 60 steps a second.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ListenerList.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Subscription.h"

enum class FramePhase { AfterEvents, PointerEvents, AfterUpdate, Tweens, AfterLateUpdate, Draw, EndOfFrame };
inline constexpr std::size_t kFramePhaseCount = 7;

struct EngineOptions {
    uint32_t seed = 0;         // 0: seed from the system's entropy
    int asyncLoadFrames = 10;  // frames a background load takes to reach 0.9
};

struct EngineClock {
    double time = 0;  // game time
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    const EngineOptions& Options() const { return options_; }
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // One frame with this much wall time.
    void Step(double unscaledDelta);
    bool InFrame() const { return inFrame_; }

    // --- scenes
    using SceneBuilder = std::function<void()>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Outside a frame the load happens at once; inside one, after the late updates.
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    Scene* ActiveScene() const { return active_; }
    Scene* PersistentScene() const { return persistent_.get(); }
    Scene* TemplateStore() const { return templates_.get(); }
    void DontDestroyOnLoad(GameObject* obj);

    // --- objects
    void Destroy(GameObject* obj);  // after this frame's late updates
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* obj);
    template <class T> T* FindFirstActive() const;       // first T on an object active in a loaded scene
    template <class T> std::vector<T*> FindAll() const;  // every T whose object is in a loaded scene, inactive too

    // While a BuildScope lives, life-cycle calls are held back; they run, in order,
    // when the outermost scope ends. Scene builders and Instantiate use it.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    // Where a parentless GameObject::Create puts its object.
    Scene* SceneForNewRoots() const;

    // --- time
    EngineClock clock;
    void SetTimeScale(float scale) { clock.timeScale = scale < 0 ? 0 : scale; }
    int targetFrameRate = -1;  // -1: the platform default
    bool multiTouchEnabled = true;

    // --- input and the window
    void SetEventSource(EventSource* source) { source_ = source; }
    const InputState& Input() const { return input_; }
    Vector2 screenSize{1080, 1920};  // drawable size in pixels
    // Called with the new size when the window is resized (during step 1).
    Subscription AddResizeHook(std::function<void(Vector2)> hook);

    // --- hooks and hand-overs
    // A phase's hooks run in the order they were added. A hook lives until its
    // Subscription ends; hooks may be added or ended from inside any hook (their own too):
    // one added while its phase runs first runs at that phase's next turn (a later phase
    // of the same frame runs it already), one ended gets no call more.
    Subscription AddFrameHook(FramePhase phase, std::function<void()> hook);
    // Thread-safe: runs fn on the main thread at the start of the next frame.
    void PostToMainThread(std::function<void()> fn);

    // --- pacing (see the top of this file)
    static constexpr double kNoWake = std::numeric_limits<double>::infinity();
    double NextWakeDeadline() const;
    bool Busy() const { return NextWakeDeadline() <= clock.unscaledTime; }
    // Asks for the next frame at the full rate (call it from Update while animating).
    void RequestFrame() { frameRequested_ = true; }
    // Asks for a step at this unscaled time (at once when it has passed).
    void RequestWakeAt(double unscaledTime);
    // The unscaled time at which game time reaches `gameTime` at the current scale
    // (kNoWake at scale 0; now when it has passed).
    double UnscaledTimeAtGameTime(double gameTime) const;
    // `source` answers a deadline in the terms of NextWakeDeadline whenever it is asked;
    // it is asked while its Subscription lives.
    Subscription AddWakeSource(std::function<double()> source);
    // Called on the posting thread after every PostToMainThread, so a loop waiting for
    // input wakes up (the window run pushes an event). Set it before other threads post.
    void SetWakeHandler(std::function<void()> handler) { wakeHandler_ = std::move(handler); }

    // --- the app
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    uint64_t RoutinePass() const { return routinePass_; }

    // --- process-wide state: one T per engine run, made on first use, destroyed (in
    // reverse order of creation) when the engine is torn down.
    template <class T> T& State() {
        auto it = stateIndex_.find(typeid(T));
        if (it != stateIndex_.end()) return *static_cast<T*>(states_[it->second].ptr);
        auto holder = std::make_unique<StateHolder<T>>();
        T* raw = &holder->value;
        stateIndex_.emplace(typeid(T), states_.size());
        states_.push_back({std::move(holder), raw});
        return *raw;
    }

private:
    friend class GameObject;
    friend class Component;

    struct StateBase {
        virtual ~StateBase() = default;
    };
    template <class T> struct StateHolder : StateBase { T value; };
    struct StateEntry {
        std::unique_ptr<StateBase> holder;
        void* ptr;
    };

    void SyncComponent(Component* c);  // run whatever life-cycle call is due
    bool LifecycleAllowed(const GameObject* obj) const;
    void AddToUpdateList(Component* c);
    void CompactUpdateList();
    void RemoveFromUpdateList(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    void RunHooks(FramePhase phase);
    void RunRoutines(bool endOfFrame);
    void ProcessEvents();
    void ProcessDestroys();
    void ProcessSceneLoads();
    void DoLoadScene(const std::string& name);
    void UnloadScene(Scene& scene);
    void DestroyTree(GameObject* obj);
    void EndComponent(Component* c);
    template <class T> static void CollectAll(GameObject* obj, std::vector<T*>& out);
    template <class T> static T* FindActiveIn(GameObject* obj);

    EngineOptions options_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    EventSource* source_ = nullptr;
    InputState input_;
    std::vector<InputEvent> eventBuffer_;

    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded ordinary scenes
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;

    int buildDepth_ = 0;
    std::vector<Ref<Component>> deferredSync_;
    std::vector<Component*> updateList_;
    bool updateListDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> routineOwners_;
    uint64_t routinePass_ = 0;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;

    std::array<ListenerList<std::function<void()>>, kFramePhaseCount> hooks_;
    ListenerList<std::function<void(Vector2)>> resizeHooks_;
    mutable std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;
    ListenerList<std::function<double()>> wakeSources_;
    std::function<void()> wakeHandler_;
    bool frameRequested_ = false;
    double wakeRequest_ = kNoWake;

    std::map<std::type_index, std::size_t> stateIndex_;
    std::vector<StateEntry> states_;
};

// Shorthands in the engine's idiom.
inline void Destroy(GameObject* obj) { Engine::Current().Destroy(obj); }
inline void Destroy(Component* c) { Engine::Current().Destroy(c); }

template <class T> void Engine::CollectAll(GameObject* obj, std::vector<T*>& out) {
    for (auto* t : obj->GetComponents<T>()) out.push_back(t);
    for (std::size_t i = 0; i < obj->ChildCount(); ++i) CollectAll<T>(obj->Child(i), out);
}

template <class T> T* Engine::FindActiveIn(GameObject* obj) {
    if (!obj->activeInHierarchy() || obj->IsDestroyPending()) return nullptr;
    if (T* t = obj->GetComponent<T>()) return t;
    for (std::size_t i = 0; i < obj->ChildCount(); ++i)
        if (T* t = FindActiveIn<T>(obj->Child(i))) return t;
    return nullptr;
}

template <class T> T* Engine::FindFirstActive() const {
    for (auto& s : scenes_)
        for (auto& r : s->roots_)
            if (T* t = FindActiveIn<T>(r.get())) return t;
    for (auto& r : persistent_->roots_)
        if (T* t = FindActiveIn<T>(r.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> Engine::FindAll() const {
    std::vector<T*> out;
    for (auto& s : scenes_)
        for (auto& r : s->roots_) CollectAll<T>(r.get(), out);
    for (auto& r : persistent_->roots_) CollectAll<T>(r.get(), out);
    return out;
}

// The single-instance accessor idiom: the cached instance while it lives, otherwise
// the first active one in the loaded scenes (or the first of all loaded ones, inactive
// included, for kit components that say so), cached for the engine run.
enum class InstLookup { FirstActive, AllLoaded };
template <class T, InstLookup L = InstLookup::FirstActive> T* FindInstance() {
    struct Cache {
        Ref<T> ref;
    };
    Engine& e = Engine::Current();
    Cache& cache = e.State<Cache>();
    if (T* t = cache.ref.Get()) return t;
    T* found = nullptr;
    if constexpr (L == InstLookup::FirstActive) {
        found = e.FindFirstActive<T>();
    } else {
        auto all = e.FindAll<T>();
        found = all.empty() ? nullptr : all.front();
    }
    cache.ref = found;
    return found;
}
