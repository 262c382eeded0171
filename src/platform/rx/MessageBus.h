// The message bus: one event stream per message type, for the whole engine run.
// Publishing is synchronous, in subscription order, without replay or queue; a message
// posted from inside a delivery is delivered at once, inside the outer delivery.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

#include "platform/rx/Subject.h"

namespace rx {

class MessageBus {
public:
    // The bus of the current engine run; tearing the engine down resets it.
    static MessageBus& Default();

    template <class T> void Publish(const T& message) { Channel<T>().OnNext(message); }
    // Every message of type T published after the subscription.
    template <class T> Observable<T> Receive() { return Channel<T>().AsObservable(); }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };
    template <class T> struct TypedChannel final : ChannelBase { Subject<T> subject; };

    template <class T> Subject<T>& Channel() {
        auto& slot = channels_[typeid(T)];
        if (!slot) slot = std::make_unique<TypedChannel<T>>();
        return static_cast<TypedChannel<T>&>(*slot).subject;
    }

    std::map<std::type_index, std::unique_ptr<ChannelBase>> channels_;
};

}  // namespace rx
