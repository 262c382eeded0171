/*
 * Takes small object trees through loading, stepping, enabling, deactivating and destroying, and
 * compares the calls they get with exact lists. Recorder components write lines such as "a1.Awake"
 * into a Journal, and Take hands those lines over and empties it, so a comparison covers what
 * happened since the previous Take. Some engine calls act at once, as SetActive does, while
 * Destroy waits for the next Step. Later tests check handles, transforms, sibling order and owned
 * lifetimes by their state. An Engine is constructed first in each test, because
 * GameObject::Create is given no engine.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/Prefab.h"

namespace {
constexpr double kDt = 1.0 / 60;

struct World {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine{EngineOptions{1}};
    GameObject* a = nullptr;
    GameObject* b = nullptr;  // child of a
    Recorder* a1 = nullptr;
    Recorder* a2 = nullptr;
    Recorder* b1 = nullptr;

    // Registering only stores the builder. The object pointers stay null until LoadScene runs it,
    // so the first case in the table has to be the load. The builder captures this, so a World
    // must not be copied or moved.
    World() {
        engine.RegisterScene("Main", [this] {
            a = GameObject::Create("A");
            a1 = a->AddComponent<Recorder>(&j, "a1");
            a2 = a->AddComponent<Recorder>(&j, "a2");
            b = GameObject::Create("B", a);
            b1 = b->AddComponent<Recorder>(&j, "b1");
        });
    }
};

// One table: an action on the world, and the exact calls it must cause.
struct Case {
    const char* what;
    std::function<void(World&)> act;
    Lines expected;
};

// The cases share one World and run in table order, each starting from the state the one before
// left behind. Moving or inserting a case changes what the later ones must expect.
TEST(Lifecycle, CallsComeInTheDocumentedOrder) {
    World w;
    const std::vector<Case> cases = {
        {"scene load: Awake and OnEnable per component, in creation order, after the build",
         [](World& w) { w.engine.LoadScene("Main"); },
         {"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b1.Awake", "b1.OnEnable"}},
        {"first frame: Start for all before any Update, then LateUpdate",
         [](World& w) { w.engine.Step(kDt); },
         {"a1.Start", "a2.Start", "b1.Start", "a1.Update", "a2.Update", "b1.Update", "a1.LateUpdate", "a2.LateUpdate",
          "b1.LateUpdate"}},
        {"disabling one component only touches it", [](World& w) { w.a2->SetEnabled(false); }, {"a2.OnDisable"}},
        {"a disabled component gets no updates",
         [](World& w) { w.engine.Step(kDt); },
         {"a1.Update", "b1.Update", "a1.LateUpdate", "b1.LateUpdate"}},
        {"deactivating the parent disables the enabled components below it",
         [](World& w) { w.a->SetActive(false); },
         {"a1.OnDisable", "b1.OnDisable"}},
        {"an inactive tree gets nothing", [](World& w) { w.engine.Step(kDt); }, {}},
        {"reactivating: OnEnable again, no second Awake; the disabled component stays off",
         [](World& w) { w.a->SetActive(true); },
         {"a1.OnEnable", "b1.OnEnable"}},
        {"re-enabling after its Start: no second Start", [](World& w) { w.a2->SetEnabled(true); }, {"a2.OnEnable"}},
        {"Destroy is deferred: the frame runs on, the tree goes after the late updates",
         [](World& w) {
             // Updates follow the order of enabling: a1 and b1 came back with the tree and a2 was
             // enabled after them, so a2 is last. The teardown goes by the tree instead (a1, a2,
             // b1), with the OnDisable calls finished before the first OnDestroy.
             w.a1->onUpdate = [](Recorder& r) { Destroy(r.gameObject()); };
             w.engine.Step(kDt);
         },
         {"a1.Update", "b1.Update", "a2.Update", "a1.LateUpdate", "b1.LateUpdate", "a2.LateUpdate", "a1.OnDisable",
          "a2.OnDisable", "b1.OnDisable", "a1.OnDestroy", "a2.OnDestroy", "b1.OnDestroy"}},
    };
    for (const Case& c : cases) {
        c.act(w);
        EXPECT_EQ(w.j.Take(), c.expected) << c.what;
    }
}

TEST(Lifecycle, ObjectCreatedInactiveAwakesWhenFirstActivated) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine{EngineOptions{1}};
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    auto* c = child->AddComponent<Recorder>(&j, "c");
    engine.Step(kDt);
    // Awake depends on the whole chain of parents being active. The child's own flag is true here,
    // yet nothing has been called on it.
    EXPECT_TRUE(j.Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(j.Take(), (Lines{"c.Awake", "c.OnEnable"}));
    engine.Step(kDt);
    EXPECT_EQ(j.Take(), (Lines{"c.Start", "c.Update", "c.LateUpdate"}));

    // A component added disabled still wakes with its object, but is not enabled.
    auto* d = child->AddComponent<Recorder>(&j, "d");
    // On an active object the component is woken and enabled before this call can disable it, so d
    // cannot show the case of interest. Its lines are thrown away by the Take below, and e is
    // built on an inactive object instead.
    d->SetEnabled(false);
    j.Take();
    GameObject* other = GameObject::Create("O");
    other->SetActive(false);
    auto* e = other->AddComponent<Recorder>(&j, "e");
    // Disabled before it ever woke: activation then gives Awake alone, with no OnEnable.
    e->SetEnabled(false);
    other->SetActive(true);
    EXPECT_EQ(j.Take(), (Lines{"e.Awake"}));
    (void)c;
}

TEST(Lifecycle, ComponentDisabledBeforeItsStartStartsWhenEnabled) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine{EngineOptions{1}};
    GameObject* g = GameObject::Create("G");
    auto* r = g->AddComponent<Recorder>(&j, "r");
    r->SetEnabled(false);
    // The frame passes without a Start, but the Start is not lost. It stays due until the first
    // frame in which the component is enabled.
    engine.Step(kDt);
    EXPECT_EQ(j.Take(), (Lines{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    r->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_EQ(j.Take(), (Lines{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, RefsStayValidUntilTheDeferredDestroyThenTurnStale) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine{EngineOptions{1}};
    GameObject* g = GameObject::Create("G");
    GameObject* child = GameObject::Create("C", g);
    Ref<GameObject> rg = g;
    Ref<Recorder> rc = child->AddComponent<Recorder>(&j, "c");
    engine.Step(kDt);

    // Destroy only marks the object. Handles to it and to the component on its child hold until
    // the end of the next Step, while searches skip it from now on.
    Destroy(g);
    EXPECT_TRUE(rg);
    EXPECT_TRUE(rc);
    EXPECT_TRUE(g->IsDestroyPending());
    EXPECT_EQ(engine.FindFirstActive<Recorder>(), nullptr) << "a dying object is no longer found";
    engine.Step(kDt);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rc.Get(), nullptr);

    // A new object may reuse the slot; the old handle must not see it.
    GameObject* fresh = GameObject::Create("F");
    EXPECT_FALSE(rg);
    EXPECT_NE(Ref<GameObject>(fresh), rg);
}

TEST(Lifecycle, DestroyingOneComponentLeavesItsObject) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine{EngineOptions{1}};
    GameObject* g = GameObject::Create("G");
    auto* a = g->AddComponent<Recorder>(&j, "a");
    g->AddComponent<Recorder>(&j, "b");
    engine.Step(kDt);
    j.Take();
    // Marked between two frames, the component still gets the whole next frame, Update and
    // LateUpdate included, before it is disabled and destroyed.
    Destroy(a);
    engine.Step(kDt);
    EXPECT_EQ(j.Take(), (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(g->ComponentCount(), 1u);
}

TEST(Lifecycle, AppEventsReachEveryLiveComponentAndTeardownEndsAll) {
    // Declared outside the block so that the lines written by the engine's destructor can still be
    // read after it.
    Journal j;
    {
        Engine engine{EngineOptions{1}};
        GameObject* g = GameObject::Create("G");
        g->AddComponent<Recorder>(&j, "a");
        GameObject* off = GameObject::Create("Off");
        off->AddComponent<Recorder>(&j, "b");
        off->SetActive(false);
        j.Take();
        engine.SendApplicationPause(true);
        engine.SendApplicationQuit();
        // Pause and quit do not depend on being active: b hears both although its object is off.
        // Pause reaches both components before quit reaches either.
        EXPECT_EQ(j.Take(), (Lines{"a.Pause", "b.Pause", "a.Quit", "b.Quit"}));
    }
    // b has no OnDisable here because it was disabled when its object was switched off, and that
    // line went with the earlier Take. It did wake once, so it still gets its OnDestroy.
    EXPECT_EQ(j.Take(), (Lines{"a.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST(Lifecycle, HierarchyParentsSiblingsAndWorldPosition) {
    Engine engine{EngineOptions{1}};
    GameObject* root = GameObject::Create("Root");
    root->transform.localPosition = {100, 50, 0};
    root->transform.localScale = {2, 2, 1};
    GameObject* a = GameObject::Create("A", root);
    GameObject* b = GameObject::Create("B", root);
    GameObject* c = GameObject::Create("C", root);
    a->transform.localPosition = {10, 5, 0};
    // The parent's scale applies to the local offset before its position is added: 100 + 2 * 10 =
    // 120 and 50 + 2 * 5 = 60. SetWorldPosition undoes the same sum, so the parent's own position
    // becomes local zero.
    EXPECT_EQ(a->WorldPosition(), (Vector3{120, 60, 0}));
    a->SetWorldPosition({100, 50, 0});
    EXPECT_EQ(a->transform.localPosition, (Vector3{0, 0, 0}));

    // The order becomes C, A, B, which moves A to index 1. After SetAsLastSibling it is A, B, C,
    // with B at index 1.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    c->SetAsLastSibling();
    EXPECT_EQ(root->Child(2), c);
    EXPECT_EQ(b->GetSiblingIndex(), 1);

    // Moving under an inactive parent deactivates in the hierarchy; worldPositionStays keeps it.
    GameObject* other = GameObject::Create("Other");
    other->SetActive(false);
    b->transform.localPosition = {1, 1, 0};
    // This is (102, 52, 0) from root's scale and position. Keeping it under another parent means
    // the local position has to be worked out anew.
    const Vector3 before = b->WorldPosition();
    b->SetParent(other, true);
    EXPECT_EQ(b->Parent(), other);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(b->WorldPosition(), before);
    EXPECT_EQ(root->ChildCount(), 2u);
}
}  // namespace

namespace {
// Counts its own destruction through a pointer, so the count can be read after the entry is gone.
// Ended tells the owner whether the entry may be dropped early.
struct Tracked : Disposable {
    bool ended;
    int* gone;
    Tracked(bool e, int* g) : ended(e), gone(g) {}
    ~Tracked() override { ++*gone; }
    bool Ended() const override { return ended; }
};

TEST(Lifecycle, LifetimesDropWhatEndedByItselfAndEndTheRestWithTheComponent) {
    Engine engine{EngineOptions{1}};
    GameObject* g = GameObject::Create("G");
    auto* c = g->AddComponent<Component>();
    int gone = 0;
    for (int i = 0; i < 10; ++i) c->AddToLifetime(std::make_unique<Tracked>(false, &gone));
    for (int i = 0; i < 200; ++i) c->AddToLifetime(std::make_unique<Tracked>(true, &gone));
    // The bound is loose on purpose of timing: ended entries may be dropped in batches, but at
    // most 99 of the 200 may still be held. The ten live ones must stay.
    EXPECT_GT(gone, 100) << "ended entries do not pile up while the component lives";
    const int before = gone;
    g->SetActive(false);
    c->AddUntilDisabled(std::make_unique<Tracked>(false, &gone));
    EXPECT_EQ(gone, before + 1) << "a disabled component ends an until-disabled entry at once";
    Destroy(g);
    engine.Step(0.016);
    // 10 live entries, 200 ended ones and 1 refused by the disabled component make 211, so each
    // was destroyed exactly once.
    EXPECT_EQ(gone, 211);
}
}  // namespace
