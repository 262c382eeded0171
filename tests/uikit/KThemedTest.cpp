// A themed picture follows the colour-blind and high contrast switches while it is
// enabled, shows its family's pattern only in the colour-blind look, and a copy of it
// (a template copy of a live object) keeps its role and family.
#include <gtest/gtest.h>

#include "platform/engine/Prefab.h"
#include "platform/ui/Image.h"
#include "services/Accessibility.h"
#include "uikit/KThemed.h"
#include "uikit/KitScene.h"

namespace {
using kittest::KitScene;

class KThemedTest : public KitScene {
protected:
    KThemed* Themed(ThemeRole role, int family) {
        Engine::BuildScope scope;
        GameObject* o = Widget("Themed", {0, 0}, {80, 80});
        o->AddComponent<Image>();
        auto* look = o->AddComponent<KThemed>();
        look->role = role;
        look->side = 80;
        look->SetFamily(family);
        return look;
    }
};

TEST_F(KThemedTest, APatternShowsOnlyInTheColourBlindLookAndAnOutlineOnlyInHighContrast) {
    KThemed* pattern = Themed(ThemeRole::Pattern, 4);
    KThemed* outline = Themed(ThemeRole::BlockOutline, 0);
    Step();
    Image* p = pattern->GetComponent<Image>();
    Image* o = outline->GetComponent<Image>();
    EXPECT_FALSE(p->enabled());
    EXPECT_FALSE(o->enabled());
    Accessibility::colorBlind().SetValue(true);
    EXPECT_TRUE(p->enabled());
    ASSERT_NE(p->sprite, nullptr);
    EXPECT_EQ(p->sprite, Accessibility::Pattern(4, 80));
    EXPECT_FALSE(o->enabled());
    Accessibility::highContrast().SetValue(true);
    EXPECT_TRUE(o->enabled());
    pattern->SetFamily(0);  // a block whose figure is not known
    EXPECT_FALSE(p->enabled());
}

TEST_F(KThemedTest, ACopyKeepsItsRoleAndFamily) {
    KThemed* pattern = Themed(ThemeRole::Pattern, 2);
    Step();
    GameObject* copy = Instantiate(*pattern->gameObject(), canvas);
    ASSERT_NE(copy, nullptr);
    Step();
    KThemed* look = copy->GetComponent<KThemed>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->role, ThemeRole::Pattern);
    EXPECT_EQ(look->Family(), 2);
    Accessibility::colorBlind().SetValue(true);
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, Accessibility::Pattern(2, 80));
}
}  // namespace
