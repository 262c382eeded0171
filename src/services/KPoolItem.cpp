#include "services/KPoolItem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {
struct PoolItemState {
    rx::Subject<KPoolItem*> destroyEvent;
};
}  // namespace

rx::Subject<KPoolItem*>& KPoolItem::destroyKPoolItemEvent() {
    return Engine::Current().State<PoolItemState>().destroyEvent;
}

void KPoolItem::Awake() {
    Ref<KPoolItem> self(this);
    isActive
        .Subscribe([self](const bool&) {
            if (KPoolItem* item = self.Get(); item && !item->isNotDestroy) item->lastUseTime = Time::time();
        })
        .AddTo(links_);
}

void KPoolItem::OnEnable() { isActive.SetValue(true); }

void KPoolItem::OnDisable() { isActive.SetValue(false); }

void KPoolItem::DestroyItem() {
    destroyKPoolItemEvent().OnNext(this);
    Destroy(this);
}
