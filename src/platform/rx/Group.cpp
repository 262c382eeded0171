/*
 * Holds subscriptions to dispose together, dropping ended ones as the list grows.
 */
#include "platform/rx/Group.h"

#include <algorithm>
#include <utility>

namespace rx {

Group::~Group() { Clear(); }

void Group::Add(Subscription s) {
    if (s.Ended()) return;
    if (links_.size() >= pruneAt_) {
        std::erase_if(links_, [](const Subscription& l) { return l.Ended(); });
        pruneAt_ = std::max<std::size_t>(16, links_.size() * 2);
    }
    links_.push_back(std::move(s));
}

void Group::Clear() {
    std::vector<Subscription> ending;
    // Swapping first means a disposer that calls Add cannot disturb the loop below.
    ending.swap(links_);
    for (auto& s : ending) s.Dispose();
}

}  // namespace rx
