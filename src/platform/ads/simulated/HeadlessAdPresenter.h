// The card without a screen: it counts the time the app ticks and closes the card by
// itself, either once the countdown has run out or early, as configured.
#pragma once

#include <functional>
#include <optional>

#include "platform/ads/simulated/AdPresenter.h"

enum class HeadlessAdBehaviour { WatchToEnd, CloseEarly };

class HeadlessAdPresenter : public AdPresenter {
public:
    // CloseEarly closes each card after closeAfterSeconds (a skip when that is shorter
    // than the countdown).
    explicit HeadlessAdPresenter(HeadlessAdBehaviour behaviour = HeadlessAdBehaviour::WatchToEnd,
                                 double closeAfterSeconds = 1.0);

    void ShowCard(AdCardKind kind, double seconds, std::function<void(bool watchedToEnd)> onClose) override;
    void Tick(double seconds) override;
    void SetBannerVisible(bool visible) override { bannerVisible_ = visible; }

    // Closes the card now, as a tap on its close button would.
    void Close();
    void SetBehaviour(HeadlessAdBehaviour behaviour, double closeAfterSeconds);

    bool IsShowing() const { return kind_.has_value(); }
    std::optional<AdCardKind> ShowingKind() const { return kind_; }
    int CardsShown() const { return cardsShown_; }
    bool BannerVisible() const { return bannerVisible_; }

private:
    HeadlessAdBehaviour behaviour_;
    double closeAfter_;
    std::optional<AdCardKind> kind_;
    double countdown_ = 0;
    double elapsed_ = 0;
    std::function<void(bool)> onClose_;
    int cardsShown_ = 0;
    bool bannerVisible_ = false;
};
