// Every game message posted on the default bus while this object lives, by id.
#pragma once

#include <algorithm>
#include <vector>

#include "gameflow/MsgBase.h"
#include "platform/rx/MessageBus.h"
#include "platform/rx/Subscription.h"

namespace testsupport {

struct Messages {
    Messages() {
        sub = rx::MessageBus::Default().Receive<MsgBase>().Subscribe([this](const MsgBase& m) { ids.push_back(m.id); });
    }
    int Count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    std::vector<int> ids;
    rx::Subscription sub;
};

}  // namespace testsupport
