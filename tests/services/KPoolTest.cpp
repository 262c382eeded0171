// The pools of the kit: handing out free copies and making new ones only when none is
// free, reserving, the idle clean-up on game time, copies destroyed from outside, the
// copies' own destroy requests, and the light pool of inactive children.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "services/KPool.h"
#include "services/KPoolItem.h"
#include "services/KSimplePool.h"

namespace {
// The fixture builds one KPool whose setup list is read back through the static pool list, and the
// tests take copies by pool name and return them by deactivating the object. Two states are
// followed side by side: whether a copy is taken, and whether its object is shown. Destruction
// completes only with a later engine step, so many tests compare what the pool says at once with
// what is left after stepping. The last test covers KSimplePool, which has no item component and
// judges its children by their active state.
constexpr double kDt = 1.0 / 60;

// Both flags are captured by value, since the builder runs later, whenever a copy is made, when
// these parameters are gone.
PrefabRef Template(const std::string& name, bool active = true, bool notDestroy = false) {
    return std::make_shared<Prefab>(name, [active, notDestroy](GameObject& root) {
        root.AddComponent<KPoolItem>()->isNotDestroy = notDestroy;
        root.SetActive(active);
    });
}

// A scene with one KPool holding the pools "tile" (an active template), "hidden" (an
// inactive one) and "kept" (copies the clean-up never takes), each under a node of its own.
class PoolTest : public ::testing::Test {
protected:
    // The build scope stays open to the end of the constructor, so the idle limit and the setup
    // list are filled in before it closes. Engine members are constructed before this body, which
    // the scene calls rely on.
    explicit PoolTest(float idleLimit = 0) {
        engine.RegisterScene("Pools", [] {});
        engine.LoadScene("Pools");
        Engine::BuildScope scope;
        GameObject* host = GameObject::Create("KPool", nullptr);
        pool = host->AddComponent<KPool>();
        pool->timeAutoClearPool = idleLimit;
        for (auto [name, tpl] : {std::pair{"tile", Template("Tile")}, std::pair{"hidden", Template("Hidden", false)},
                                 std::pair{"kept", Template("Kept", true, true)}}) {
            auto p = std::make_shared<Pool>();
            p->name = name;
            p->templateObject = tpl;
            p->parent = GameObject::Create(std::string(name) + "s", nullptr);
            pool->poolSetupList.push_back(p);
        }
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // Adding a half before the cast rounds to the nearest frame instead of cutting off: 5 s gives
    // 300 frames, and 20.5 s gives 1230.
    void StepSeconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    // Throws on an unknown name, so a misspelt pool ends the test instead of giving a reference to
    // nothing.
    static Pool& Named(const std::string& name) {
        for (auto& p : KPool::poolList())
            if (p->name == name) return *p;
        throw std::runtime_error("no pool " + name);
    }
    // No pool method is called: switching the object off is itself the return, and the item's
    // taken flag follows from it.
    static void GiveBack(KPoolItem* item) { item->gameObject()->SetActive(false); }

    Engine engine{EngineOptions{1}};
    KPool* pool = nullptr;
};

TEST_F(PoolTest, HandsOutFreeCopiesAndMakesOneOnlyWhenNoneIsFree) {
    Pool& tiles = Named("tile");
    GameObject* parent = tiles.parent.Get();
    KPoolItem* a = KPool::GetItem("tile", true);
    KPoolItem* b = KPool::GetItem("tile", true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "the first copy is in use: a second one is made";
    EXPECT_EQ(a->nameItem, "tile");
    EXPECT_EQ(a->gameObject()->Parent(), parent);
    EXPECT_TRUE(a->isActive.Value());
    EXPECT_EQ(tiles.Count(), 2u);
    EXPECT_EQ(tiles.InUse(), 2u);

    GiveBack(a);
    EXPECT_FALSE(a->isActive.Value()) << "deactivating a copy hands it back";
    EXPECT_EQ(tiles.InUse(), 1u);
    // The first copy made is still the first child here, which gives the later move something to
    // show.
    EXPECT_EQ(a->gameObject()->GetSiblingIndex(), 0);
    EXPECT_EQ(KPool::GetItem("tile", true), a) << "the free copy is handed out again";
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->gameObject()->GetSiblingIndex(), 1) << "moved to the end of its siblings";
    EXPECT_EQ(tiles.Count(), 2u) << "no copy was made";

    EXPECT_EQ(KPool::GetItem("nothing", true), nullptr);
}

TEST_F(PoolTest, ReservingLeavesTheCopyInactiveButTakenAndAnInactiveTemplateGivesInactiveCopies) {
    KPoolItem* a = KPool::GetItem("tile", true);
    GiveBack(a);
    EXPECT_EQ(KPool::GetItem("tile", false), a);
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "reserved, not shown";
    EXPECT_TRUE(a->isActive.Value());
    // With the only copy reserved, the pool has to make a second one even though no object is
    // visible.
    KPoolItem* b = KPool::GetItem("tile", false);
    EXPECT_NE(b, a) << "a reserved copy is not free";

    // A copy of an inactive template comes inactive and free: the next call hands it out.
    KPoolItem* h = KPool::GetItem("hidden", true);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->gameObject()->activeSelf()) << "returned as the copy comes";
    EXPECT_FALSE(h->isActive.Value());
    // The first call made the copy and left it free, so this one finds it, takes it and switches
    // it on. The count therefore stays at one.
    EXPECT_EQ(KPool::GetItem("hidden", true), h);
    EXPECT_TRUE(h->gameObject()->activeInHierarchy());
    EXPECT_EQ(Named("hidden").Count(), 1u);
}

TEST_F(PoolTest, ACopyDestroyedFromOutsideIsDroppedAndNeverHandedOutAgain) {
    Pool& tiles = Named("tile");
    KPoolItem* free = KPool::GetItem("tile", true);
    KPoolItem* used = KPool::GetItem("tile", true);
    GiveBack(free);
    Step();
    // Someone else destroys both: the free one and one in use.
    Destroy(free->gameObject());
    // Nothing is stepped before the next request, so both objects are still pending destruction
    // and the pool has to recognise that by itself. It also keeps the old pointers fit for the
    // comparison below.
    Destroy(used->gameObject());
    KPoolItem* again = KPool::GetItem("tile", true);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, free) << "a copy on its way out is not free";
    EXPECT_TRUE(again->gameObject()->activeInHierarchy());
    EXPECT_EQ(tiles.Count(), 1u) << "only the new copy counts";
    // A Ref turns false once its target is destroyed, which a raw pointer could not tell after the
    // step.
    Ref<KPoolItem> kept(again);
    Step();
    EXPECT_TRUE(kept) << "the copy handed out survives the frame";
    // This looks at the raw list, whereas the count above already left out the dying copies before
    // they were removed.
    EXPECT_EQ(tiles.items.size(), 1u) << "the destroyed copies are dropped from the pool";
    EXPECT_EQ(tiles.InUse(), 1u);
}

class IdlePoolTest : public PoolTest {
protected:
    IdlePoolTest() : PoolTest(20) {}
};

TEST_F(IdlePoolTest, AFreeCopyIdleFor20SecondsGoesAtTheNextTenSecondRun) {
    // One frame first, so that game time is above zero and a stamp can be told from the unset
    // value.
    Step();
    KPoolItem* idle = KPool::GetItem("tile", true);
    KPoolItem* inUse = KPool::GetItem("tile", true);
    KPoolItem* kept = KPool::GetItem("kept", true);
    Ref<KPoolItem> idleRef(idle), inUseRef(inUse), keptRef(kept);
    GiveBack(idle);
    GiveBack(kept);
    const float givenBack = idle->lastUseTime;
    EXPECT_GT(givenBack, 0.0f) << "handing back stamps the game time";
    EXPECT_EQ(kept->lastUseTime, 0.0f) << "a copy the clean-up never takes keeps no stamp";

    // The run at 20 s finds it idle for just under 20 s; the one at 30 s takes it.
    int goneAtFrame = -1;
    // Frame 1 was stepped above, hence the start at 2. The bound of 2100 frames is 35 s, past the
    // expected run, so a copy that never goes ends the loop with -1 and fails the check below.
    for (int f = 2; f <= 35 * 60 && goneAtFrame < 0; ++f) {
        Step();
        if (!idleRef) goneAtFrame = f;
    }
    // The copy was returned at about 0.02 s, so the 20 s run sees 19.98 s of idling, below the
    // limit of 20, and the 30 s run sees 29.98 s. 30 s is frame 1800, with one frame allowed
    // either way.
    EXPECT_NEAR(goneAtFrame, 30 * 60, 1) << "destroyed by the periodic run at 30 s";
    EXPECT_TRUE(inUseRef) << "a copy in use stays";
    EXPECT_TRUE(keptRef) << "a copy marked not to destroy stays";
    EXPECT_EQ(Named("tile").Count(), 1u);
    EXPECT_EQ(pool->clearedCount, 1);

    // A copy handed back at 35 s: still there after the 50 s run (15 s idle), gone at 60 s.
    StepSeconds(5);
    GiveBack(inUse);
    // From 35 s this reaches 55.5 s, half a second clear of a frame-exact boundary; the next 5 s
    // pass the 60 s run, which finds 25 s of idling.
    StepSeconds(20.5);
    EXPECT_TRUE(inUseRef);
    StepSeconds(5);
    EXPECT_FALSE(inUseRef);
    EXPECT_EQ(pool->clearedCount, 2);
}

TEST_F(IdlePoolTest, TheCleanUpStopsForGoodAtTheFirstDisableAndStandsStillWithTheGame) {
    Step();
    Ref<KPoolItem> idle(KPool::GetItem("tile", true));
    GiveBack(idle.Get());
    // Frames go on at scale zero but game time does not, so neither the idle time nor the periodic
    // run advances over these 40 s.
    engine.SetTimeScale(0);
    StepSeconds(40);
    EXPECT_TRUE(idle) << "no game time passed";
    engine.SetTimeScale(1);
    pool->SetEnabled(false);
    pool->SetEnabled(true);
    StepSeconds(40);
    EXPECT_TRUE(idle) << "no periodic run after the first disable";
    // The copy has now been idle for 40 s of game time, twice the limit, so only the missing
    // periodic run kept it. The return value is the number of copies cleaned.
    EXPECT_EQ(pool->ClearNotUseItemPool(), 1) << "a run by hand still cleans";
    Step();
    EXPECT_FALSE(idle);
}

TEST_F(PoolTest, ACopyAsksToBeDestroyedAndClearAllEmptiesEveryPool) {
    Step();
    KPoolItem* a = KPool::GetItem("tile", true);
    Ref<GameObject> aObj(a->gameObject());
    a->DestroyItem();
    EXPECT_EQ(Named("tile").items.size(), 0u) << "the pool let it go at once";
    Step();
    EXPECT_FALSE(aObj) << "and destroyed its object";

    // A copy whose pool name matches no pool keeps its object; only the component goes.
    KPoolItem* stray = KPool::GetItem("tile", true);
    // The destroy request looks up its pool by this name, so changing it cuts the copy off from
    // the pool that made it.
    stray->nameItem = "elsewhere";
    Ref<GameObject> strayObj(stray->gameObject());
    Ref<KPoolItem> strayItem(stray);
    stray->DestroyItem();
    Step();
    EXPECT_TRUE(strayObj);
    EXPECT_FALSE(strayItem);

    KPool::GetItem("tile", true);
    // The copy taken just before is still in use, so this makes another and frees it. The pool
    // then holds one of each kind for the clearing.
    GiveBack(KPool::GetItem("tile", true));
    KPool::GetItem("kept", true);
    KPool::ClearAllPool();
    for (auto& p : KPool::poolList()) EXPECT_EQ(p->items.size(), 0u) << p->name;
    Step();
    EXPECT_EQ(Named("tile").parent->ChildCount(), 1u) << "every copy went, free or not (the stray one stays)";
    EXPECT_EQ(Named("kept").parent->ChildCount(), 0u) << "whatever its flags";
    EXPECT_NE(KPool::GetItem("tile", true), nullptr) << "the pools stay";
}

TEST(PoolWithoutKPool, ADestroyRequestOnlyRemovesTheComponent) {
    Engine engine{EngineOptions{1}};
    engine.RegisterScene("Empty", [] {});
    engine.LoadScene("Empty");
    GameObject* obj = GameObject::Create("Loose", nullptr);
    Ref<KPoolItem> item(obj->AddComponent<KPoolItem>());
    // The name is one the fixture uses, but this scene has no KPool to answer to it.
    item->nameItem = "tile";
    item->DestroyItem();
    engine.Step(kDt);
    EXPECT_FALSE(item);
    EXPECT_EQ(obj->ComponentCount(), 0u);
    EXPECT_EQ(engine.ActiveScene()->RootCount(), 1u) << "the object stays";
}

// The light pool: the inactive children of its path are the free items.
TEST(SimplePool, HandsOutInactiveChildrenAndCopiesTheFirstChildWhenNoneIsFree) {
    Engine engine{EngineOptions{1}};
    engine.RegisterScene("Simple", [] {});
    engine.LoadScene("Simple");
    GameObject* node = nullptr;
    GameObject* first = nullptr;
    {
        Engine::BuildScope scope;
        node = GameObject::Create("Bullets", nullptr);
        // Only the name is set; the path and the template are left to the component, which uses
        // its own node and that node's first child.
        node->AddComponent<KSimplePool>()->namePool = "bullets";
        first = GameObject::Create("Bullet", node);
        first->SetActive(false);
    }
    EXPECT_EQ(KSimplePool::Take("bullets", true), first) << "the inactive template is handed out itself";
    EXPECT_TRUE(first->activeSelf());
    // Asking for no activation does not switch a new copy off: it keeps the state it was copied
    // with.
    GameObject* second = KSimplePool::Take("bullets", false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "every child in use: a copy";
    EXPECT_EQ(second->Parent(), node);
    EXPECT_EQ(second->name, "Bullet");
    EXPECT_TRUE(second->activeSelf()) << "a copy of the (now active) template comes active";
    second->SetActive(false);
    EXPECT_EQ(KSimplePool::Take("bullets", false), second) << "a child handed back is free";
    EXPECT_FALSE(second->activeSelf()) << "and stays inactive when not asked to activate";
    EXPECT_EQ(KSimplePool::Take("bullets", true), second);
    first->SetActive(false);
    // Already inactive, the child would count as free if the pool looked at the active state
    // alone.
    Destroy(first);
    GameObject* third = KSimplePool::Take("bullets", true);
    EXPECT_NE(third, first) << "a child on its way out is not free";
    // The destroyed child stays attached until the frame ends, so the three are the dying one, the
    // second and the new third.
    EXPECT_EQ(node->ChildCount(), 3u);

    LogCapture log;
    EXPECT_EQ(KSimplePool::Take("nothing", true), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    // A copy of the pool's node keeps its items below itself.
    GameObject* twin = Instantiate(*node, nullptr);
    const auto* twinPool = twin->GetComponent<KSimplePool>();
    // The reference must point at the twin itself; still pointing at the original node, both pools
    // would hand out the same children.
    EXPECT_EQ(twinPool->path.Get(), twin);
    EXPECT_EQ(twinPool->templateObject.Get(), twin->Child(0));
}
}  // namespace
