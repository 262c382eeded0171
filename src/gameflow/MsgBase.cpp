/*
 * Builds messages and reads payloads back by exact type, without conversion: the integer 1 gives
 * IntData 1 but no BoolData, so receivers must handle an empty result.
 */
#include "gameflow/MsgBase.h"

#include <utility>

MsgBase::MsgBase(Ref<Component> sender_, int32_t id_, MsgData data_)
    : sender(std::move(sender_)), id(id_), data(data_) {}

MsgBase MsgBase::Create(Ref<Component> sender, int32_t id, MsgData data) {
    return MsgBase(std::move(sender), id, data);
}

std::optional<bool> MsgBase::BoolData() const {
    if (const bool* b = std::get_if<bool>(&data)) return *b;
    return std::nullopt;
}

std::optional<int32_t> MsgBase::IntData() const {
    if (const int32_t* i = std::get_if<int32_t>(&data)) return *i;
    return std::nullopt;
}
