// A subscription group: links that end together, when the group is cleared or destroyed.
// A component keeps one as a field, so its links also end with the component.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/rx/Subscription.h"

namespace rx {

class Group {
public:
    Group() = default;
    // A copied component (Instantiate of a live object) starts with no links of its own.
    Group(const Group&) : Group() {}
    Group& operator=(const Group&) = delete;
    ~Group();

    // Links that have ended by themselves (a fired timer) are let go of as the group
    // grows, so a group that lives long does not pile them up.
    void Add(Subscription s);
    // Ends every link held now; the group stays usable. Links added while it clears
    // (from a disposer) are kept.
    void Clear();
    std::size_t Count() const { return links_.size(); }

private:
    std::vector<Subscription> links_;
    std::size_t pruneAt_ = 16;
};

}  // namespace rx
