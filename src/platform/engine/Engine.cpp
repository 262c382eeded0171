/*
 * Drives the life of the game's components: Step takes one slice of time and passes it through
 * events, starts, updates, routines, hooks, destruction and scene loads in a fixed order.
 * SyncComponent is the hub of the life cycle, comparing what a component should be with its flags
 * and making the calls that are due. Scenes own the objects through their roots, while the work
 * lists hold either Refs, which read as null once the target is gone, or raw pointers that must be
 * taken out before the component is freed. Handlers can call back into the engine at nearly any
 * point, so lists are moved out or walked by index before user code runs.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <random>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
// Set first in the constructor and cleared last in the destructor, so handlers and process-wide
// state can still reach Current() during teardown.
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options) : options_(options) {
    assert(g_current == nullptr && "one engine at a time");
    g_current = this;
    uint32_t seed = options_.seed;
    if (seed == 0) seed = std::random_device{}();
    Random::Seed(seed);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent);
    templates_ = std::make_unique<Scene>("Templates", Scene::Kind::Templates);
    // Objects made before any scene is loaded (tests, tools) live in an untitled scene.
    scenes_.push_back(std::make_unique<Scene>("", Scene::Kind::Normal));
    active_ = scenes_.back().get();
}

// Scenes are unloaded before their containers are cleared, so OnDisable and OnDestroy run while
// every scene still exists. The ProcessDestroys call then handles what those handlers queued with
// Destroy.
Engine::~Engine() {
    for (auto& s : scenes_) UnloadScene(*s);
    UnloadScene(*persistent_);
    ProcessDestroys();
    scenes_.clear();
    persistent_.reset();
    templates_.reset();  // templates never lived, so they go without life-cycle calls
    updateList_.clear();
    // Process-wide state goes last, newest first; it may still reach the engine.
    while (!states_.empty()) { states_.pop_back(); }
    stateIndex_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current != nullptr && "no engine is running");
    return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

// ---------------------------------------------------------------- the frame

void Engine::Step(double unscaledDelta) {
    assert(!inFrame_ && "Step called from inside a frame");
    inFrame_ = true;
    if (unscaledDelta < 0) unscaledDelta = 0;
    clock.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    // Only game time is scaled: a step of 0.02 at timeScale 0.5 gives a deltaTime of 0.01 and an
    // unscaledDeltaTime of 0.02.
    clock.deltaTime = static_cast<float>(unscaledDelta * clock.timeScale);
    clock.unscaledTime += unscaledDelta;
    clock.time += unscaledDelta * clock.timeScale;
    ++clock.frameCount;
    frameRequested_ = false;  // this frame answers anew what it needs next
    wakeRequest_ = kNoWake;

    ProcessEvents();  // 1
    RunHooks(FramePhase::AfterEvents);
    RunStarts();                          // 2
    RunHooks(FramePhase::PointerEvents);  // 3

    // Walked by index with the size read anew, because Update may enable components, which appends
    // to the list, or disable them, which nulls their slot. A component enabled here for the first
    // time is reached but skipped, since its Start waits for the next frame; one that had started
    // before gets its Update in this same pass.
    for (std::size_t i = 0; i < updateList_.size(); ++i) {  // 4
        Component* c = updateList_[i];
        if (c && c->started_) c->Update();
    }
    RunHooks(FramePhase::AfterUpdate);
    RunRoutines(false);

    RunHooks(FramePhase::Tweens);  // 5

    for (std::size_t i = 0; i < updateList_.size(); ++i) {  // 6
        Component* c = updateList_[i];
        if (c && c->started_) c->LateUpdate();
    }
    RunHooks(FramePhase::AfterLateUpdate);

    // The first pass ends what the frame destroyed before a scene load can run; the second ends
    // what the load and its handlers queued, so it is gone before drawing.
    ProcessDestroys();  // 7
    ProcessSceneLoads();
    ProcessDestroys();

    RunHooks(FramePhase::Draw);  // 8

    RunRoutines(true);  // 9
    RunHooks(FramePhase::EndOfFrame);

    // Closing the gaps moves components to other slots, so it waits until neither update loop is
    // running.
    CompactUpdateList();
    inFrame_ = false;
}

void Engine::ProcessEvents() {
    input_.BeginFrame();
    eventBuffer_.clear();
    if (source_) source_->Poll(eventBuffer_);
    for (const InputEvent& e : eventBuffer_) {
        switch (e.type) {
            case InputEventType::Resize:
                screenSize = {static_cast<float>(e.width), static_cast<float>(e.height)};
                resizeHooks_.ForEach([this](const std::function<void(Vector2)>& fn) { fn(screenSize); });
                break;
            case InputEventType::Pause: SendApplicationPause(true); break;
            case InputEventType::Resume: SendApplicationPause(false); break;
            case InputEventType::Quit: RequestQuit(); break;
            default: input_.Apply(e, multiTouchEnabled); break;
        }
    }
    // The queue is swapped out under the lock and run without it. A handed-over function may
    // therefore post again without deadlocking, and what it posts runs in the next frame.
    std::vector<std::function<void()>> handed;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        handed.swap(mainThreadQueue_);
    }
    for (auto& fn : handed) fn();
}

void Engine::RunStarts() {
    // Start can enable further components, so this repeats until no batch is left; those get their
    // Start in the same frame.
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled before its turn is passed over here. Its started_ stays false,
            // so SyncComponent queues it again when it is next enabled.
            if (c->running_ && !c->started_ && !c->destroyed_) {
                // Set before the call, so a component that disables and re-enables itself inside
                // Start is not queued for a second one.
                c->started_ = true;
                c->Start();
            }
        }
    }
}

void Engine::RunRoutines(bool endOfFrame) {
    ++routinePass_;
    for (std::size_t i = 0; i < routineOwners_.size(); ++i) {
        Component* c = routineOwners_[i].Get();
        if (c) c->ResumeRoutines(endOfFrame);
    }
    // The predicate also clears routineOwner_ on a component with no routines left, so the flag
    // and the list entry go together.
    std::erase_if(routineOwners_, [](const Ref<Component>& r) {
        Component* c = r.Get();
        if (c && c->routines_.empty()) c->routineOwner_ = false;
        return c == nullptr || !c->routineOwner_;
    });
}

Subscription Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    return hooks_[static_cast<std::size_t>(phase)].Add(std::move(hook));
}

Subscription Engine::AddResizeHook(std::function<void(Vector2)> hook) { return resizeHooks_.Add(std::move(hook)); }

void Engine::RunHooks(FramePhase phase) {
    hooks_[static_cast<std::size_t>(phase)].ForEach([](const std::function<void()>& fn) { fn(); });
}

void Engine::PostToMainThread(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        mainThreadQueue_.push_back(std::move(fn));
    }
    // Called after the lock is released, so the handler may itself call functions that take the
    // same mutex, such as NextWakeDeadline.
    if (wakeHandler_) wakeHandler_();
}

// ---------------------------------------------------------------- pacing

void Engine::RequestWakeAt(double unscaledTime) { wakeRequest_ = std::min(wakeRequest_, unscaledTime); }

// With 3 game seconds left at scale 0.5 the answer is 6 unscaled seconds from now. The check for a
// time already reached comes first, so an overdue deadline answers now even at scale 0, and the
// division never sees a zero scale.
double Engine::UnscaledTimeAtGameTime(double gameTime) const {
    const double left = gameTime - clock.time;
    if (left <= 0) return clock.unscaledTime;
    if (clock.timeScale <= 0) return kNoWake;
    return clock.unscaledTime + left / clock.timeScale;
}

Subscription Engine::AddWakeSource(std::function<double()> source) { return wakeSources_.Add(std::move(source)); }

double Engine::NextWakeDeadline() const {
    const double now = clock.unscaledTime;
    // An async load counts frames rather than seconds, so it asks for the next frame as long as it
    // is listed, even while it waits for permission to activate.
    if (frameRequested_ || !startQueue_.empty() || !pendingLoad_.empty() || !asyncLoads_.empty() ||
        !pendingDestroy_.empty() || !pendingComponentDestroy_.empty())
        return now;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        if (!mainThreadQueue_.empty()) return now;
    }
    // Every candidate is raised to at least now, so the result never lies in the past. With no
    // request made, wakeRequest_ is infinity and the search starts from kNoWake.
    double next = std::max(wakeRequest_, now);
    for (const Ref<Component>& ref : routineOwners_) {
        const Component* c = ref.Get();
        if (!c) continue;
        for (const auto& slot : c->routines_) {
            if (!slot->root) continue;
            // A routine in the middle of being resumed has not settled on its next wait, so its
            // stored one can't be used.
            if (slot->running) return now;
            const Routine::Wait& w = slot->leaf.promise().wait;
            switch (w.kind) {
                case Routine::WaitKind::GameSeconds:
                    // For a wait of 2 seconds begun at game time 10, with game time now 11,
                    // unscaled time 20 and scale 0.5, one game second is left and the deadline is
                    // 22.
                    next = std::min(next, UnscaledTimeAtGameTime(w.start + w.seconds));
                    break;
                case Routine::WaitKind::UnscaledSeconds:
                    next = std::min(next, std::max(now, w.start + w.seconds));
                    break;
                default: return now;  // the next frame, the end of one, or not begun
            }
        }
    }
    wakeSources_.ForEach(
        [&](const std::function<double()>& source) { next = std::min(next, std::max(now, source())); });
    return next;
}

// ---------------------------------------------------------------- life cycle

bool Engine::LifecycleAllowed(const GameObject* obj) const { return buildDepth_ == 0 && !obj->IsTemplate(); }

// Can be called at any time and repeatedly: when the flags already match the wanted state, no
// life-cycle call is made. Each flag is set before its handler runs, so a nested sync from inside
// the handler sees the new state and does not repeat the call.
void Engine::SyncComponent(Component* c) {
    if (c->destroyed_ || c->owner_ == nullptr) return;
    GameObject* o = c->owner_;
    if (!LifecycleAllowed(o)) {
        // Components of templates are not queued, so the end of a build does not wake them.
        if (buildDepth_ > 0 && !o->IsTemplate()) deferredSync_.push_back(c);
        return;
    }
    // Awake depends on the object being active, not on enabled_, so a disabled component on an
    // active object still gets it.
    if (o->activeInHierarchy() && !o->destroying_ && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (c->destroyed_) return;
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object.
    const bool want = c->enabled_ && o->activeInHierarchy() && !o->destroying_;
    if (want && !c->running_) {
        c->running_ = true;
        AddToUpdateList(c);
        if (!c->started_) QueueStart(c);
        c->OnEnable();
    } else if (!want && c->running_) {
        c->running_ = false;
        RemoveFromUpdateList(c);
        c->OnDisable();
        // Moved to a local first, so an entry whose destructor adds to or reads untilDisabled_
        // does not touch a vector that is being cleared.
        auto ending = std::move(c->untilDisabled_);
        c->untilDisabled_.clear();
        ending.clear();
    }
    // Disabling just the component leaves its routines running; they stop when the object becomes
    // inactive or is being destroyed.
    if (!o->activeInHierarchy() || o->destroying_) c->StopAllRoutines();
}

void Engine::QueueStart(Component* c) {
    if (c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.push_back(c);
}

void Engine::AddToUpdateList(Component* c) {
    if (c->updateIndex_ >= 0) return;
    c->updateIndex_ = static_cast<int>(updateList_.size());
    updateList_.push_back(c);
}

void Engine::RemoveFromUpdateList(Component* c) {
    if (c->updateIndex_ < 0) return;
    // Nulled rather than erased, so the other components' indices and the position of a running
    // update loop stay valid.
    updateList_[static_cast<std::size_t>(c->updateIndex_)] = nullptr;
    c->updateIndex_ = -1;
    updateListDirty_ = true;
}

void Engine::CompactUpdateList() {
    if (!updateListDirty_) return;
    std::erase(updateList_, nullptr);
    // From [A, null, B] the list becomes [A, B], and B's index must drop from 2 to 1, or its later
    // removal would null the wrong slot.
    for (std::size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateIndex_ = static_cast<int>(i);
    updateListDirty_ = false;
}

Engine::BuildScope::BuildScope() { ++Engine::Current().buildDepth_; }

Engine::BuildScope::~BuildScope() {
    Engine& e = Engine::Current();
    if (--e.buildDepth_ > 0) return;
    // Taken out before syncing because an Awake may open a BuildScope of its own. The depth is
    // already 0 here, so that inner scope finishes its own tree before this loop goes on.
    auto pending = std::move(e.deferredSync_);
    e.deferredSync_.clear();
    for (auto& ref : pending)
        if (Component* c = ref.Get()) e.SyncComponent(c);
}

Scene* Engine::SceneForNewRoots() const { return building_ ? building_ : active_; }

// ---------------------------------------------------------------- destruction

void Engine::Destroy(GameObject* obj) {
    if (obj == nullptr || obj->destroyPending_) return;
    // Makes repeated requests harmless: the object is queued once and lives on until
    // ProcessDestroys.
    obj->destroyPending_ = true;
    pendingDestroy_.push_back(obj);
}

void Engine::Destroy(Component* c) {
    if (c == nullptr || c->destroyed_) return;
    pendingComponentDestroy_.push_back(c);
}

void Engine::DestroyImmediate(GameObject* obj) {
    if (obj) DestroyTree(obj);
}

void Engine::ProcessDestroys() {
    // Destroying may destroy more (OnDestroy handlers): go until nothing is left.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || c->destroyed_) continue;
            GameObject* owner = c->owner_;
            // The life-cycle calls come before the erase, which frees the component. The list is
            // searched only afterwards, since a handler may have changed it.
            EndComponent(c);
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
            GameObject::HierarchyChanged();
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : objs)
            if (GameObject* g = ref.Get()) DestroyTree(g);
    }
}

// Takes a component through its last calls in order: OnDisable, the end of what was kept until
// disable, OnDestroy, then routines and lifetime entries. The memory stays with the owner's
// component list, so callers free it afterwards.
void Engine::EndComponent(Component* c) {
    if (c->running_) {
        c->running_ = false;
        RemoveFromUpdateList(c);
        c->OnDisable();
    }
    {
        // Also what a component that was not enabled kept for its next disable.
        auto ending = std::move(c->untilDisabled_);
        c->untilDisabled_.clear();
    }
    // Set before OnDestroy, so a Destroy of this component or a sync from inside the handler does
    // nothing. A component that never had Awake gets no OnDestroy either.
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    c->StopAllRoutines();
    auto ending = std::move(c->lifetime_);
    c->lifetime_.clear();
    ending.clear();
    RemoveFromUpdateList(c);
}

namespace {
// Only collects the tree, parents before children and siblings in order; the caller sets
// destroying_.
void MarkDestroying(GameObject* obj, std::vector<GameObject*>& order) {
    order.push_back(obj);
    for (std::size_t i = 0; i < obj->ChildCount(); ++i) MarkDestroying(obj->Child(i), order);
}
}  // namespace

void Engine::DestroyTree(GameObject* obj) {
    // Stops a handler that destroys the same object again while its tree is being taken down.
    if (obj->destroying_) return;
    std::vector<GameObject*> order;
    MarkDestroying(obj, order);
    // The whole tree is flagged before any handler runs, so each sync below finds its component
    // unwanted and none can be enabled again.
    for (GameObject* g : order) g->destroying_ = true;
    // Every component of the tree is disabled before any is destroyed.
    for (GameObject* g : order)
        for (std::size_t i = 0; i < g->components_.size(); ++i) SyncComponent(g->components_[i].get());
    for (GameObject* g : order)
        for (std::size_t i = 0; i < g->components_.size(); ++i)
            if (!g->components_[i]->destroyed_) EndComponent(g->components_[i].get());

    // Holds the object until the function returns, so its destructor runs after it has left its
    // parent's or scene's list.
    std::unique_ptr<GameObject> owned;
    auto& list = obj->parent_ ? obj->parent_->children_ : obj->scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [obj](const auto& p) { return p.get() == obj; });
    if (it != list.end()) {
        owned = std::move(*it);
        list.erase(it);
    }
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

void Engine::LoadScene(std::string_view name) {
    // Loading at once would destroy components whose Update may be on the stack. There is one
    // pending name, so the last of several calls in a frame wins.
    if (inFrame_)
        pendingLoad_ = std::string(name);
    else
        DoLoadScene(std::string(name));
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName = std::string(name);
    asyncLoads_.push_back(load);
    return load;
}

void Engine::ProcessSceneLoads() {
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        // Cleared before the load, so a LoadScene made by the new scene's Awake or OnEnable is
        // kept for the next frame.
        pendingLoad_.clear();
        DoLoadScene(name);
    }
    // At least one frame, which also keeps the progress division away from zero.
    const int frames = std::max(1, options_.asyncLoadFrames);
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
        // A copy of the pointer, since handlers run by the load may call LoadSceneAsync and make
        // the vector reallocate.
        std::shared_ptr<AsyncLoad> load = asyncLoads_[i];
        if (load->isDone) continue;
        if (load->framesLoaded < frames) ++load->framesLoaded;
        // With 10 frames, progress is 0.27 after the third and stops at 0.9 after the tenth, until
        // allowSceneActivation lets the scene in.
        load->progress = 0.9f * static_cast<float>(load->framesLoaded) / static_cast<float>(frames);
        if (load->framesLoaded >= frames && load->allowSceneActivation) {
            DoLoadScene(load->sceneName);
            load->progress = 1;
            load->isDone = true;
        }
    }
    std::erase_if(asyncLoads_, [](const auto& l) { return l->isDone; });
}

void Engine::UnloadScene(Scene& scene) {
    // OnDestroy handlers may create new roots in this scene, so it is emptied repeatedly. The
    // limit of eight passes keeps handlers that always create more from looping forever; the clear
    // below drops what is left.
    for (int guard = 0; guard < 8 && !scene.roots_.empty(); ++guard) {
        std::vector<Ref<GameObject>> roots;
        for (auto& r : scene.roots_) roots.push_back(r.get());
        for (auto& r : roots)
            if (GameObject* g = r.Get()) DestroyTree(g);
    }
    scene.roots_.clear();
}

void Engine::DoLoadScene(const std::string& name) {
    auto it = builders_.find(name);
    // Checked before anything is unloaded, so an unknown name leaves the current scene as it was.
    if (it == builders_.end()) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return;
    }
    for (auto& s : scenes_) UnloadScene(*s);
    scenes_.clear();
    scenes_.push_back(std::make_unique<Scene>(name, Scene::Kind::Normal));
    active_ = scenes_.back().get();
    Scene* previous = building_;
    building_ = active_;
    {
        BuildScope scope;
        it->second();
        // Restored inside the scope, so it is back in place before the scope's end runs the held
        // Awake and OnEnable calls.
        building_ = previous;
    }
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (obj == nullptr) return;
    // Only roots are listed in a scene, so a child is detached from its parent before it can move.
    if (obj->parent_) obj->SetParent(nullptr, true);
    Scene* from = obj->scene_;
    if (from == persistent_.get() || from == nullptr || from->GetKind() == Scene::Kind::Templates) return;
    auto& list = from->roots_;
    auto it = std::find_if(list.begin(), list.end(), [obj](const auto& p) { return p.get() == obj; });
    if (it == list.end()) return;
    // Ownership passes from one root list to the other without destroying the object, so no
    // life-cycle calls are made.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    obj->scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(owned));
    GameObject::HierarchyChanged();
}

// ---------------------------------------------------------------- app events

namespace {
// Takes in inactive objects too; the senders filter by awoken_ and destroyed_.
void CollectLive(GameObject* obj, std::vector<Ref<Component>>& out) {
    for (std::size_t i = 0; i < obj->ComponentCount(); ++i) out.push_back(obj->ComponentAt(i));
    for (std::size_t i = 0; i < obj->ChildCount(); ++i) CollectLive(obj->Child(i), out);
}
}  // namespace

void Engine::SendApplicationPause(bool paused) {
    // Collected as Refs before any call, because a handler may destroy components or change the
    // trees. What dies on the way is skipped, and what is created on the way does not get this
    // event.
    std::vector<Ref<Component>> all;
    for (auto& s : scenes_)
        for (auto& r : s->roots_) CollectLive(r.get(), all);
    for (auto& r : persistent_->roots_) CollectLive(r.get(), all);
    for (auto& ref : all)
        if (Component* c = ref.Get(); c && c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
    std::vector<Ref<Component>> all;
    for (auto& s : scenes_)
        for (auto& r : s->roots_) CollectLive(r.get(), all);
    for (auto& r : persistent_->roots_) CollectLive(r.get(), all);
    for (auto& ref : all)
        if (Component* c = ref.Get(); c && c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
}
