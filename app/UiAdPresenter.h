// The simulated advertisements as the player sees them on the desktop: a full-screen card
// over everything, headed "Advertisement — simulated", with a countdown and a close
// button, and a thin banner strip at the bottom of the screen.
#pragma once

#include <functional>

#include "platform/ads/simulated/AdPresenter.h"
#include "platform/engine/Object.h"

class GameObject;
class Text;

class UiAdPresenter : public AdPresenter {
public:
    ~UiAdPresenter() override;
    void ShowCard(AdCardKind kind, double seconds, std::function<void(bool watchedToEnd)> onClose) override;
    void Tick(double seconds) override;
    void SetBannerVisible(bool visible) override;

    bool CardShown() const { return static_cast<bool>(card_); }
    bool Showing() const override { return CardShown(); }
    void CloseCard();  // what the close button does

private:
    GameObject* Root();
    void UpdateCountdown();

    Ref<GameObject> root_;
    Ref<GameObject> card_;
    Ref<GameObject> banner_;
    Ref<Text> countdown_;
    double left_ = 0;
    AdCardKind kind_ = AdCardKind::Interstitial;
    std::function<void(bool)> onClose_;
};
