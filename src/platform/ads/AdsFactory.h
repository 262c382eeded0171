// Picks the advertising of a run from the "--ads" mode: "simulated" (the default),
// "none" or "instant" (see SimulatedAds).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdsSdk.h"
#include "platform/ads/simulated/SimulatedAds.h"

class AdsFactory {
public:
    static std::optional<AdsMode> ParseMode(std::string_view mode);
    // nullopt, with the reason in why, for a mode that is none of the three.
    static std::optional<AdsBackend> Create(std::string_view mode, SimulatedAdsSetup setup, std::string& why);
};
