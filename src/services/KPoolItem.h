// The part of a pooled copy that knows whether the copy is in use. KPool (KPool.h) puts
// one on every copy it makes; the copy is handed back simply by deactivating its scene
// object.
//
// isActive follows the component: true whenever it is enabled, false whenever it is
// disabled, so an active copy is in use and an inactive one is free; KPool may also set it
// to true on an inactive copy to reserve it. Every value isActive takes (the first one when
// the component wakes, then each change) stamps lastUseTime with the game time, which the
// pool's idle clean-up measures; a copy with isNotDestroy (set on the template) is never
// cleaned up and keeps its stamp at 0.
//
// DestroyItem asks the pools to let the copy go: it publishes the copy on
// destroyKPoolItemEvent (the engine run's one stream; a KPool removes the copy from its
// pool and destroys its scene object), then destroys this component. With no KPool, or no
// pool of its name, only the component goes and the scene object stays.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/rx/Group.h"
#include "platform/rx/Property.h"
#include "platform/rx/Subject.h"

class KPoolItem : public Component {
public:
    // The engine run's stream of copies that asked to be destroyed.
    static rx::Subject<KPoolItem*>& destroyKPoolItemEvent();

    std::string nameItem;       // the pool the copy belongs to; set when the copy is made
    bool isNotDestroy = false;  // the idle clean-up leaves this copy alone
    rx::Property<bool> isActive{false};
    float lastUseTime = 0;  // game time of the last change of isActive

    void DestroyItem();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<KPoolItem>(*this); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    rx::Group links_;
};
