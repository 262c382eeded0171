// A tappable control that starts an action. It calls no handler itself: a tap plays the
// tap sound and publishes (action name, id) on the one click stream of the engine run, and
// whoever knows the action reacts. GetButton finds a button by its action name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rx/Subject.h"

class Button;
class Image;

class KButton : public Component {
public:
    using Click = std::pair<std::string, int32_t>;  // (action name, id)

    // Every tap of every enabled button, as the button's fields stand at the tap. Anyone
    // may listen; only a button's tap publishes.
    static rx::Observable<Click> onClick();
    // The first button with that action name and id in the lookup cache while it lives;
    // otherwise the first loaded button (inactive ones too, templates never) with that
    // action name, whatever its id, which joins the cache. None, with an error, if no
    // loaded button has the name.
    static KButton* GetButton(const std::string& actionName, int32_t id);

    std::string actionName;
    std::string soundName;  // "": the tap clip; "-": silent; else that clip
    int32_t id = 0;
    Ref<Image> image;  // when set, taps come from pointer clicks on this image
    Ref<Button> btn;   // otherwise from this button's clicks

    ~KButton() override;

protected:
    void OnEnable() override;

private:
    void Tap();
};
