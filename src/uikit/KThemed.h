// A picture that takes its colour from the accessibility theme: put it on the object of
// an image with the role that image plays. While enabled it follows the colour-blind and
// high contrast switches; a pattern shows only with colorBlind (and only for a block of a
// known figure family), an outline only with highContrast.
//
//   auto* look = block->AddComponent<KThemed>();
//   look->role = ThemeRole::Pattern; look->side = 96;
//   look->SetFamily(2);  // the family's pattern, the next time it shows
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/rx/Group.h"
#include "services/Accessibility.h"

class KThemed : public Component {
public:
    ThemeRole role = ThemeRole::Block;
    int side = 96;  // a pattern's size in pixels
    int Family() const { return family_; }
    void SetFamily(int family);
    // Colours and shows the image as the theme says now.
    void Apply();

    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<KThemed>();
        copy->role = role;
        copy->side = side;
        copy->family_ = family_;
        return copy;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int family_ = 0;
    rx::Group dis;
};
