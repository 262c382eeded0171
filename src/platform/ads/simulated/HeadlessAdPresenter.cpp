/*
 * Acts as the player without a screen: Tick adds up time until the limit of the current behaviour,
 * then Close works out whether the countdown had ended and calls the card's callback. There is no
 * lock, so the calls must stay on one thread.
 */
#include "platform/ads/simulated/HeadlessAdPresenter.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/engine/Log.h"

namespace {
const char* KindName(AdCardKind kind) { return kind == AdCardKind::Interstitial ? "interstitial" : "rewarded video"; }

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}
}  // namespace

HeadlessAdPresenter::HeadlessAdPresenter(HeadlessAdBehaviour behaviour, double closeAfterSeconds)
    : behaviour_(behaviour), closeAfter_(closeAfterSeconds) {}

void HeadlessAdPresenter::SetBehaviour(HeadlessAdBehaviour behaviour, double closeAfterSeconds) {
    behaviour_ = behaviour;
    closeAfter_ = closeAfterSeconds;
}

void HeadlessAdPresenter::ShowCard(AdCardKind kind, double seconds, std::function<void(bool)> onClose) {
    if (IsShowing()) Close();  // one card at a time: the old one counts as closed
    kind_ = kind;
    countdown_ = seconds;
    elapsed_ = 0;
    onClose_ = std::move(onClose);
    ++cardsShown_;
    Log::Info(std::string(kCardTitle) + ": " + KindName(kind) + ", " + Seconds(seconds));
    Tick(0);  // a card of no length is over at once
}

void HeadlessAdPresenter::Tick(double seconds) {
    if (!IsShowing()) return;
    elapsed_ += seconds;
    // With a countdown of 5, CloseEarly at 1 reports a skip, but CloseEarly at 8 closes after the
    // end and reports the card as watched.
    if (behaviour_ == HeadlessAdBehaviour::CloseEarly ? elapsed_ >= closeAfter_ : elapsed_ >= countdown_) Close();
}

void HeadlessAdPresenter::Close() {
    if (!IsShowing()) return;
    const bool watchedToEnd = elapsed_ >= countdown_;
    // The card is cleared before the callback runs, so a callback that calls ShowCard does not
    // find the old card still up.
    auto onClose = std::move(onClose_);
    onClose_ = nullptr;
    kind_.reset();
    Log::Info(std::string(kCardTitle) + (watchedToEnd ? ": watched to the end" : ": closed early"));
    if (onClose) onClose(watchedToEnd);
}
