// Opens and closes the slide-in pads (KPad) by name. From its first wake, for its
// lifetime, it takes every click of the click stream as a pad name: a button whose action
// name is a pad's name toggles that pad on every tap (the id is not looked at). A click
// that names no pad logs an error and changes nothing, so in a scene with pads every other
// button's tap says so in the log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class KPad;

class KPadController : public Component {
public:
    // The stored instance while it lives, else the first active one.
    static KPadController* Inst();

    std::vector<Ref<KPad>> pads;  // set by the scene, grown by the lookups

    // Toggles the named pad; opening also turns its content on (which enables a pad that
    // lives inside it and so starts its slide-in).
    void ClickPad(const std::string& name);
    void SetPadOpen(const std::string& name, bool isOpen);
    // First the listed pads by their object's name, then every loaded pad (inactive ones
    // too, templates never) by namePad; a pad found that way joins the list. None, with an
    // error in the log, when no pad has the name.
    KPad* GetPad(const std::string& name);
    // Every loaded pad joins the list (once).
    void FindAndSetAllPads();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<KPadController>(*this); }

protected:
    void Awake() override;

private:
    void Apply(KPad& pad, bool isOpen);
};
