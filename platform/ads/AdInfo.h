#pragma once

#include <string>

namespace silkline {

// What the network tells about the ad an event concerns.
struct AdInfo {
    std::string adUnitId;
    // "BANNER", "INTERSTITIAL" or "REWARDED".
    std::string format;
    // The network inside the mediation that served the ad.
    std::string networkName;
    std::string creativeId;
    std::string placement;
    double revenue = 0.0;
};

}  // namespace silkline
