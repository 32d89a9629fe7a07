#pragma once

#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdInfo.h"
#include "platform/ads/AdNetworkConfiguration.h"
#include "platform/ads/AdReward.h"

namespace silkline {

enum class AdEventKind {
    Initialized,
    BannerLoaded,
    BannerLoadFailed,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialDisplayFailed,
    InterstitialHidden,
    RewardedLoaded,
    RewardedLoadFailed,
    RewardedDisplayFailed,
    RewardedDisplayed,
    RewardedClicked,
    RewardedHidden,
    RewardedRewardReceived,
};

const char* AdEventKindName(AdEventKind kind);

// One answer of the network, waiting in the queue for the frame thread. Only the records that
// its kind carries are meaningful.
struct AdEvent {
    AdEventKind kind = AdEventKind::Initialized;
    std::string adUnitId;
    AdInfo info;
    AdError error;
    AdReward reward;
    AdNetworkConfiguration configuration;
};

}  // namespace silkline
