// One rolled reward in the gift and bonus windows: a boost's icon and its count. Index 0
// of a window's list is boost 1, index 1 boost 2. From its first enabling on, each value
// of `count` writes the decimal number into countText and shows the item's object exactly
// when the value is greater than 0, so a roll of 0 hides the item.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/rx/Property.h"

class Image;
class Text;

class GiftItem : public Component {
public:
    Ref<Image> icon;
    Ref<Text> countText;
    rx::Property<int32_t> count{0};

    std::unique_ptr<Component> Clone() const override { return std::make_unique<GiftItem>(*this); }

protected:
    void OnEnable() override;

private:
    bool subscribed_ = false;
};
