/*
 * Keeps one list of windows in the current engine's state. Join and Leave edit it; the queries
 * walk it, skip entries whose owner is gone and call the stored shown function at that moment, so
 * no visibility is cached here.
 */
#include "uikit/KWindows.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace {

struct Joined {
    Ref<Component> owner;
    std::string name;
    std::function<bool()> shown;
};

struct Registry {
    std::vector<Joined> entries;
};

Registry& State() { return Engine::Current().State<Registry>(); }

}  // namespace

void KWindows::Join(Component* owner, std::string name, std::function<bool()> shown) {
    if (owner == nullptr) return;
    // Removing the old entry first keeps one per owner; a window that joins again moves to the end
    // of the order.
    Leave(owner);
    State().entries.push_back({Ref<Component>(owner), std::move(name), std::move(shown)});
}

void KWindows::Leave(Component* owner) {
    const Ref<Component> gone(owner);
    auto& e = State().entries;
    // Entries of destroyed owners go as well.
    e.erase(std::remove_if(e.begin(), e.end(), [&gone](const Joined& j) { return j.owner == gone || !j.owner; }),
            e.end());
}

std::vector<KWindows::Entry> KWindows::List() {
    std::vector<Entry> out;
    for (const Joined& j : State().entries)
        if (j.owner) out.push_back({j.name, j.shown ? j.shown() : false});
    return out;
}

bool KWindows::Shown(std::string_view name) {
    // Names need not be unique: a hidden window does not end the search, so a shown namesake later
    // in the list still counts.
    for (const Joined& j : State().entries)
        if (j.owner && j.name == name && j.shown && j.shown()) return true;
    return false;
}

std::vector<Component*> KWindows::ShownOwners() {
    std::vector<Component*> out;
    for (const Joined& j : State().entries)
        if (j.owner && j.shown && j.shown()) out.push_back(j.owner.Get());
    return out;
}
