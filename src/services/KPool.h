// Named pools of copies of a template, so that objects shown over and over (effects,
// list rows) are reused instead of made and destroyed each time.
//
// A Pool is a name, a template (which must carry a KPoolItem), the node new copies go
// under and its copies in order of creation. GetItem hands out the first free copy of a
// pool, moved to the end of its siblings, and makes a new one only when none is free;
// handing a copy back is deactivating it (KPoolItem). The pools in use are the engine
// run's (one list, like every "static" of the kit); a KPool, when it wakes, makes its
// scene's configured pools that list, the same records and not copies.
//
// A copy that is gone or on its way out (destroyed by anyone, this frame or earlier)
// is dropped from its pool at the next look and never handed out again.
//
// Idle clean-up: with timeAutoClearPool > 0, every 10 s of game time (a fixed period,
// whatever the limit) each free copy whose use last changed at least timeAutoClearPool
// seconds ago is destroyed, unless it carries isNotDestroy. The periodic run stops for
// good the first time the KPool is disabled, and when it is destroyed.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

class KPoolItem;

struct Pool {
    std::string name;
    PrefabRef templateObject;  // copied for new items; carries a KPoolItem
    Ref<GameObject> parent;    // new copies go under it
    std::vector<Ref<KPoolItem>> items;

    // Copies that are still there (not destroyed, not on their way out), and those in use.
    std::size_t Count() const;
    std::size_t InUse() const;
};

class KPool : public Component {
public:
    static constexpr double kClearPeriod = 10;  // seconds of game time between idle clean-ups

    // The live instance, else the first loaded one (inactive included; templates skipped).
    static KPool* Inst();
    // The pools in use, in order (the engine run's list).
    static std::vector<std::shared_ptr<Pool>>& poolList();

    // The first free copy of the pool, activated (enable) or only reserved (isActive set,
    // the object left inactive); a new copy, as it comes, when none is free. None, with a
    // log line, for a name no pool has.
    static KPoolItem* GetItem(std::string_view namePool, bool enable);
    // A new copy of the template under the pool's parent, at unit scale and the parent's
    // origin, active or not as the template is.
    static KPoolItem* AddItem(Pool& pool);
    // Takes the copy out of its pool and destroys its scene object; nothing when no pool
    // has the copy's pool name.
    static void RemoveItem(KPoolItem* itm);
    // Every copy of every pool, whatever its state; the pools stay, empty.
    static void ClearAllPool();

    float timeAutoClearPool = 0;  // seconds a free copy may idle; 0 or less: no clean-up
    std::vector<std::shared_ptr<Pool>> poolSetupList;

    // One idle clean-up now; the number of copies it destroyed.
    int ClearNotUseItemPool();
    int clearedCount = 0;       // copies the idle clean-ups of this KPool destroyed so far
    double lastClearTime = -1;  // game time of the last periodic clean-up (-1: none yet)
    double clearStartTime = 0;  // game time the periodic clean-up was started

protected:
    void Awake() override;
};
