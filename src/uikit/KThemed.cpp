/*
 * Repaints the object's graphic from the current theme: the two accessibility links made in
 * OnEnable and a changed family all lead to Apply, which does nothing on an object without a
 * graphic.
 */
#include "uikit/KThemed.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

void KThemed::OnEnable() {
    dis.Clear();
    dis.Add(Accessibility::colorBlind().Subscribe([this](const bool&) { Apply(); }));
    dis.Add(Accessibility::highContrast().Subscribe([this](const bool&) { Apply(); }));
}

void KThemed::OnDisable() { dis.Clear(); }

void KThemed::SetFamily(int family) {
    if (family_ == family) return;
    family_ = family;
    Apply();
}

void KThemed::Apply() {
    Graphic* g = GetComponent<Graphic>();
    if (!g) return;
    const Theme theme = Accessibility::CurrentTheme();
    bool shows = theme.Shows(role);
    if (role == ThemeRole::Pattern) {
        auto* img = dynamic_cast<Image*>(g);
        auto sprite = Accessibility::Pattern(family_, side);
        if (img) img->sprite = sprite;
        shows = shows && sprite != nullptr;
    }
    g->color = theme.Of(role);
    // Switches the graphic and not the object, so this component stays enabled and keeps following
    // the theme.
    if (g->enabled() != shows) g->SetEnabled(shows);
}
