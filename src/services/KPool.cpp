#include "services/KPool.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/rx/Frame.h"
#include "services/KPoolItem.h"

namespace {
struct KPoolState {
    std::vector<std::shared_ptr<Pool>> poolList;
    bool listening = false;  // RemoveItem listens to the copies' destroy requests
};

KPoolState& State() { return Engine::Current().State<KPoolState>(); }

Pool* FindPool(std::string_view name) {
    for (auto& p : State().poolList)
        if (p && p->name == name) return p.get();
    return nullptr;
}

// A copy that can still be handed out or counted: not destroyed, not on its way out.
KPoolItem* Live(const Ref<KPoolItem>& r) {
    KPoolItem* item = r.Get();
    if (item == nullptr || item->gameObject() == nullptr || item->gameObject()->IsDestroyPending()) return nullptr;
    return item;
}

void DropGone(Pool& pool) {
    std::erase_if(pool.items, [](const Ref<KPoolItem>& r) { return Live(r) == nullptr; });
}
}  // namespace

std::size_t Pool::Count() const {
    return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](auto& r) { return Live(r); }));
}

std::size_t Pool::InUse() const {
    return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](auto& r) {
        const KPoolItem* item = Live(r);
        return item && item->isActive.Value();
    }));
}

KPool* KPool::Inst() { return FindInstance<KPool, InstLookup::AllLoaded>(); }

std::vector<std::shared_ptr<Pool>>& KPool::poolList() { return State().poolList; }

void KPool::Awake() {
    KPoolState& st = State();
    st.poolList = poolSetupList;
    // Once per engine run, for as long as the stream lives: the copies' requests reach the
    // pools whichever KPool is loaded.
    if (!st.listening) {
        st.listening = true;
        KPoolItem::destroyKPoolItemEvent().Subscribe([](KPoolItem* const& item) { RemoveItem(item); }).Detach();
    }
    if (timeAutoClearPool > 0) {
        Ref<KPool> self(this);
        clearStartTime = Time::timeAsDouble();
        rx::Interval(kClearPeriod)
            .TakeUntilNextDisable(this)
            .Subscribe([self](const rx::Unit&) {
                if (KPool* pool = self.Get()) {
                    pool->lastClearTime = Time::timeAsDouble();
                    pool->ClearNotUseItemPool();
                }
            })
            .AddTo(this);
    }
}

KPoolItem* KPool::GetItem(std::string_view namePool, bool enable) {
    Pool* pool = FindPool(namePool);
    if (pool == nullptr) {
        Log::Error("Пула с именем <b>" + std::string(namePool) + ">/b> не существует");
        return nullptr;
    }
    DropGone(*pool);
    KPoolItem* free = nullptr;
    for (const Ref<KPoolItem>& r : pool->items)
        if (KPoolItem* item = r.Get(); !item->isActive.Value()) {
            free = item;
            break;
        }
    if (free == nullptr) return AddItem(*pool);
    free->gameObject()->SetAsLastSibling();
    if (enable)
        free->gameObject()->SetActive(true);
    else
        free->isActive.SetValue(true);
    return free;
}

KPoolItem* KPool::AddItem(Pool& pool) {
    if (!pool.templateObject) {
        Log::Error("Pool \"" + pool.name + "\" has no template: no copy is made");
        return nullptr;
    }
    GameObject* copy = Instantiate(*pool.templateObject, pool.parent.Get());
    copy->transform.localScale = Vector3::One();
    copy->transform.localPosition = Vector3{};
    KPoolItem* item = copy->GetComponent<KPoolItem>();
    if (item == nullptr) {
        Log::Error("Pool \"" + pool.name + "\": the template \"" + pool.templateObject->Name() +
                   "\" carries no KPoolItem; the copy gets one");
        item = copy->AddComponent<KPoolItem>();
    }
    item->nameItem = pool.name;
    pool.items.push_back(item);
    return item;
}

void KPool::RemoveItem(KPoolItem* itm) {
    if (itm == nullptr) return;
    Pool* pool = FindPool(itm->nameItem);
    if (pool == nullptr) return;
    std::erase_if(pool->items, [itm](const Ref<KPoolItem>& r) { return r == itm; });
    if (GameObject* obj = itm->gameObject(); obj && !obj->IsDestroyPending()) Destroy(obj);
}

int KPool::ClearNotUseItemPool() {
    const double now = Time::timeAsDouble();
    std::vector<KPoolItem*> idle;
    for (auto& pool : State().poolList) {
        if (!pool) continue;
        DropGone(*pool);
        for (const Ref<KPoolItem>& r : pool->items) {
            KPoolItem* item = r.Get();
            if (!item->gameObject()->activeInHierarchy() && !item->isNotDestroy &&
                now - item->lastUseTime >= timeAutoClearPool)
                idle.push_back(item);
        }
    }
    for (KPoolItem* item : idle) RemoveItem(item);
    clearedCount += static_cast<int>(idle.size());
    return static_cast<int>(idle.size());
}

void KPool::ClearAllPool() {
    std::vector<KPoolItem*> all;
    for (auto& pool : State().poolList) {
        if (!pool) continue;
        DropGone(*pool);
        for (const Ref<KPoolItem>& r : pool->items) all.push_back(r.Get());
    }
    for (KPoolItem* item : all) RemoveItem(item);
}
