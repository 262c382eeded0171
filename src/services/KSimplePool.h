// The light pool: no bookkeeping, the free items are the inactive children of one node.
// Take hands out the first child of `path` whose own active flag is off, or a new copy of
// the template under `path` when every child is in use; handing an item back is
// deactivating it.
//
// Whenever the pool is enabled, a missing `path` becomes its own node and a missing
// template that node's first child, so the template may be one of the items itself (an
// inactive first child is handed out like any other free one).
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CopiedRef.h"

class KSimplePool : public Component {
public:
    // From the first loaded simple pool (inactive ones too, templates never) of that name:
    // a free child of its path, else a new copy of its template there; activated when
    // isActive. None, with a log line, when no simple pool has the name or it has nothing
    // to copy.
    static GameObject* Take(std::string_view namPol, bool isActive);

    std::string namePool;
    Ref<GameObject> path;            // the items are its children
    Ref<GameObject> templateObject;  // copied when no child is free (a live object)

    KSimplePool() = default;
    // A copy's path and template point to the same places below the copy.
    KSimplePool(const KSimplePool& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<KSimplePool>(*this); }

protected:
    void OnEnable() override;

private:
    CopiedRef<GameObject> pathCopy_;
    CopiedRef<GameObject> templateCopy_;
};
