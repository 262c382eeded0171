/*
 * Keeps a per-run list of the components that stop game time and derives the time scale from
 * whether it is empty. Both calls go through Holding, which first drops destroyed holders.
 */
#include "uikit/KTimeStop.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace {

struct Holders {
    std::vector<Ref<Component>> holding;
};

std::vector<Ref<Component>>& Holding() {
    auto& h = Engine::Current().State<Holders>().holding;
    h.erase(std::remove_if(h.begin(), h.end(), [](const Ref<Component>& r) { return !r; }), h.end());
    return h;
}

}  // namespace

void KTimeStop::Hold(Component* holder, bool on) {
    auto& h = Holding();
    const Ref<Component> ref(holder);
    const auto at = std::find(h.begin(), h.end(), ref);
    // A holder is listed once however often it holds, so letting go once is enough; a null holder
    // is not added.
    if (on && holder != nullptr && at == h.end()) h.push_back(ref);
    if (!on && at != h.end()) h.erase(at);
    Engine::Current().SetTimeScale(h.empty() ? 1.0f : 0.0f);
}

bool KTimeStop::Stopped() { return !Holding().empty(); }
