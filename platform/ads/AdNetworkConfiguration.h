#pragma once

#include <string>

namespace silkline {

// What the network reports about itself once it is initialised.
struct AdNetworkConfiguration {
    // Test ads only: no SDK key was configured.
    bool testMode = true;
    std::string countryCode;
};

}  // namespace silkline
