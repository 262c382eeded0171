// What the simulated SDK shows: a full-screen card, clearly marked as a simulated
// advertisement, with a countdown and a close button, and a banner strip. The app builds
// them from UI objects; tests and headless runs use HeadlessAdPresenter.
//
// Every call comes on the game's main thread (the simulation hands them over).
#pragma once

#include <functional>
#include <string_view>

enum class AdCardKind { Interstitial, RewardedVideo };

class AdPresenter {
public:
    // The card's heading, as the player sees it.
    static constexpr std::string_view kCardTitle = "Advertisement — simulated";

    virtual ~AdPresenter() = default;

    // Puts the card up with a countdown of `seconds` and a close button. onClose must be
    // called once, when the player closes the card: watchedToEnd tells whether the
    // countdown had run out by then (for a rewarded video, closing earlier is a skip).
    virtual void ShowCard(AdCardKind kind, double seconds, std::function<void(bool watchedToEnd)> onClose) = 0;
    // Runs the countdown; the app calls it every frame with the frame's unscaled time.
    virtual void Tick(double seconds) = 0;
    // True while a card shows (its countdown moves every frame).
    virtual bool Showing() const { return false; }
    // The banner has loaded (true) or was taken down (false).
    virtual void SetBannerVisible(bool visible) { (void)visible; }
};
