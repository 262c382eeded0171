// Destroys its own object the moment it is created, so nothing that object carries (a
// stand-in for where the banner goes, say) is ever seen while the game runs.
#pragma once

#include <memory>

#include "platform/engine/Component.h"

class AdsBannerDestroy : public Component {
public:
    bool isDestroy = true;  // scene value; not read

    std::unique_ptr<Component> Clone() const override { return std::make_unique<AdsBannerDestroy>(*this); }

protected:
    void Awake() override;
};
