// A record on the game's message bus: who posted it, what kind of message it is (one of
// the KShareData ids) and a small payload.
//
//   rx::MessageBus::Default().Publish(MsgBase::Create(this, KShareData::MSG_LOSE_GAME, true));
//   rx::MessageBus::Default().Receive<MsgBase>()
//       .Where([](const MsgBase& m) { return m.id == KShareData::MSG_SAVE_GAME; })
//       .Subscribe([this](const MsgBase& m) { ... }).AddTo(this);
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The payload: nothing, a bool (every message of the game but one) or a 32-bit integer.
using MsgData = std::variant<std::monostate, bool, int32_t>;

class MsgBase {
public:
    MsgBase(Ref<Component> sender, int32_t id, MsgData data);
    // The same as the constructor; the game posts through it.
    static MsgBase Create(Ref<Component> sender, int32_t id, MsgData data);

    // The payload when it holds that type, otherwise none.
    std::optional<bool> BoolData() const;
    std::optional<int32_t> IntData() const;

    // A weak handle: a receiver may outlive the component that posted.
    Ref<Component> sender;
    int32_t id;
    MsgData data;
};
