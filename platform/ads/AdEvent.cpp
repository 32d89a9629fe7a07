/*
 * Gives each kind of ad event the words that stand for it in messages. AdNetwork::DeliverQueued
 * puts them in the middle of a sentence when a handler throws, hence the lower case and the
 * spaces.
 */
#include "platform/ads/AdEvent.h"

namespace silkline {

const char* AdEventKindName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Initialized:
            return "initialized";
        case AdEventKind::BannerLoaded:
            return "banner loaded";
        case AdEventKind::BannerLoadFailed:
            return "banner load failed";
        case AdEventKind::InterstitialLoaded:
            return "interstitial loaded";
        case AdEventKind::InterstitialLoadFailed:
            return "interstitial load failed";
        case AdEventKind::InterstitialDisplayFailed:
            return "interstitial display failed";
        case AdEventKind::InterstitialHidden:
            return "interstitial hidden";
        case AdEventKind::RewardedLoaded:
            return "rewarded loaded";
        case AdEventKind::RewardedLoadFailed:
            return "rewarded load failed";
        case AdEventKind::RewardedDisplayFailed:
            return "rewarded display failed";
        case AdEventKind::RewardedDisplayed:
            return "rewarded displayed";
        case AdEventKind::RewardedClicked:
            return "rewarded clicked";
        case AdEventKind::RewardedHidden:
            return "rewarded hidden";
        case AdEventKind::RewardedRewardReceived:
            return "rewarded reward received";
    }
    // Reached when a number that matches no enumerator was cast to the type, so callers get a
    // printable string and need no null check. A new enumerator needs its own case above, or it is
    // reported with this word too.
    return "unknown";
}

}  // namespace silkline
