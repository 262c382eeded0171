// Named events of animations, on one stream of the engine run: whatever plays an animation
// (a KAnimator frame with an event name, code at a moment of its own) calls SendEvent, and
// anyone listening to eventAnima hears the name. No replay: a listener hears only the
// names sent after it subscribed, in order.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/rx/Subject.h"

class KAnimatorEvent : public Component {
public:
    static rx::Subject<std::string>& eventAnima();
    static void SendEvent(const std::string& nameEvent);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<KAnimatorEvent>(*this); }
};
