#include "platform/rx/Group.h"

#include <utility>

namespace rx {

Group::~Group() { Clear(); }

void Group::Add(Subscription s) {
    if (s.Held()) links_.push_back(std::move(s));
}

void Group::Clear() {
    std::vector<Subscription> ending;
    ending.swap(links_);
    for (auto& s : ending) s.Dispose();
}

}  // namespace rx
