/*
 * Ties one preference, chosen by type, to a button in both directions. While the component is
 * enabled, a tap writes the opposite value into the shared property, and the property's
 * notification, not the tap itself, redraws the picture. Two switches on the same property
 * therefore stay in step.
 */
#include "uikit/KButtonSwitch.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/Accessibility.h"
#include "services/KPreferences.h"
#include "services/KSound.h"

void KButtonSwitch::OnEnable() {
    // Enabling again has to start from an empty group: with the tap listener added twice, one tap
    // would flip the value twice and leave it unchanged.
    dis.Clear();
    btn = GetComponent<Button>();
    rx::Property<bool>* value = nullptr;
    switch (type) {
        case ButtonType::sound: value = &KPreferences::soundEnabled(); break;
        case ButtonType::vibro: value = &KPreferences::vibrationEnabled(); break;
        case ButtonType::music: value = &KPreferences::musicEnabled(); break;
        case ButtonType::colorBlind: value = &Accessibility::colorBlind(); break;
        case ButtonType::highContrast: value = &Accessibility::highContrast(); break;
        case ButtonType::reducedMotion: value = &Accessibility::reducedMotion(); break;
        case ButtonType::largerText: value = &Accessibility::largerText(); break;
    }
    if (value == nullptr) return;  // an unknown type stays inert
    if (!btn) {
        Log::Warning("KButtonSwitch on " + gameObject()->name + ": no button to take taps from");
        return;
    }
    dis.Add(btn->onClick.AddListener([value] {
        value->SetValue(!value->Value());
        KSound::Click();
    }));
    dis.Add(value->Subscribe([this](const bool& on) { Show(on); }));
}

void KButtonSwitch::OnDisable() { dis.Clear(); }

void KButtonSwitch::Show(bool on) {
    Button* b = btn.Get();
    Graphic* target = b ? b->TargetGraphic() : nullptr;
    if (spriteList.size() >= 2) {
        // Without an icon image the button's target graphic is used; if that is not an Image the
        // cast gives null and the picture stays as it is.
        Image* img = iconImage ? iconImage.Get() : dynamic_cast<Image*>(target);
        if (img) img->sprite = spriteList[on ? 1 : 0];
    } else if (target) {
        target->color = on ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 1);
    }
}
