/*
 * Turns a mode name into an advertising backend; names must match exactly, so "None" with a
 * capital is refused.
 */
#include "platform/ads/AdsFactory.h"

#include <utility>

std::optional<AdsMode> AdsFactory::ParseMode(std::string_view mode) {
    if (mode == "simulated") return AdsMode::Simulated;
    if (mode == "none") return AdsMode::None;
    if (mode == "instant") return AdsMode::Instant;
    return std::nullopt;
}

// The reason is written only for an unknown mode, so it says nothing after a success.
std::optional<AdsBackend> AdsFactory::Create(std::string_view mode, SimulatedAdsSetup setup, std::string& why) {
    const auto parsed = ParseMode(mode);
    if (!parsed) {
        why = "unknown advertising mode \"" + std::string(mode) + "\" (simulated, none or instant)";
        return std::nullopt;
    }
    return SimulatedAds::Create(*parsed, std::move(setup));
}
