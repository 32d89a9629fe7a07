/*
 * Raises the provider's two events; the interstitial one gets a do-nothing handler at
 * construction, while the rewarded one is checked for handlers first.
 */
#include "game/ads/IAds.h"

namespace silkline {

IAds::IAds() {
    OnInterstitialPlayed.Subscribe(Handler<>::Lambda([] {}));
}

void IAds::OnInterstitialPlayedInvoke() {
    OnInterstitialPlayed.Raise();
}

bool IAds::OnRewardedAdCompleteIsNull() const {
    return OnRewardedAdComplete.IsEmpty();
}

void IAds::RewardedAdCompleteEvent() {
    if (!OnRewardedAdComplete.IsEmpty()) OnRewardedAdComplete.Raise();
}

}  // namespace silkline
