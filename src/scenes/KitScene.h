// The Kit scene ("mirabloc --scene Kit"): one page with the kit's pieces that the game
// itself does not use yet, each in a titled card where it can be seen and tried. The page
// is a table of sections, laid out top to bottom under the title; a page taller than the
// screen is scaled down to fit.
//
// Sections, in order: the object pool (take and give back copies, the counts and the idle
// clean-up live), the frame animation (frames drawn in code: one spinner looping forever,
// one burst that plays two passes and fades out), the frame-rate label. Three more are
// written in their own files and join the table after these: the slide-in pads, the touch
// pad, the ad offer popup of each kind.
#pragma once

#include <vector>

class GameObject;

namespace scenes {

void BuildKitScene();

// One card of the page: its title in both languages, its height in canvas units (title
// band included) and what fills its body (a UI object the card's width and the rest of
// its height, origin at its centre).
struct KitSection {
    const char* titleEn;  // null: the section draws its own caption
    const char* titleRu;
    float height;
    void (*build)(GameObject* body);
};

struct KitLayout {
    static constexpr float kCardWidth = 980;
    static constexpr float kTitleBand = 84;
    static constexpr float kGap = 26;
    static constexpr float kTop = 730;      // the first card's top edge, from the centre
    static constexpr float kBottom = -930;  // the lowest a card may reach before the page shrinks
    static constexpr float kPoolIdleSeconds = 20;
    static constexpr const char* kPoolName = "kit_tiles";
};

// The page's sections, top to bottom.
const std::vector<KitSection>& KitSections();
// The page with these sections (BuildKitScene: with KitSections()).
void BuildKitPage(const std::vector<KitSection>& sections);

void BuildKitPoolSection(GameObject* body);
void BuildKitAnimationSection(GameObject* body);
void BuildKitFpsSection(GameObject* body);

}  // namespace scenes
