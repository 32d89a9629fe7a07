/*
 * Records the requests made to an ad network and lets the caller decide what comes back. Each
 * request appends one line to the call list and queues no event. The Fire methods build an event
 * and queue it, and it reaches handlers at the next DeliverQueued. Two maps, one per full-screen
 * format, hold the readiness that the queries report; requests, fired events and the setters all
 * write to them.
 */
#include "platform/ads/ScriptedAdNetwork.h"

#include <algorithm>

namespace silkline {

size_t ScriptedAdNetwork::CallCount(std::string_view call) const {
    // Compares whole entries, so "LoadInterstitial" does not count "LoadInterstitial unit-1"; the
    // ad unit has to be part of the text.
    return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), call));
}

void ScriptedAdNetwork::SetInterstitialReady(const std::string& adUnitId, bool ready) {
    // Takes effect at once and queues no event, so a test can make readiness differ from what the
    // handlers were told.
    interstitialReady_[adUnitId] = ready;
}

void ScriptedAdNetwork::SetRewardedReady(const std::string& adUnitId, bool ready) {
    rewardedReady_[adUnitId] = ready;
}

// ---------------------------------------------------------------- requests

void ScriptedAdNetwork::SetSdkKey(const std::string& key) {
    // ClearCalls leaves the key in place, as it empties just the call list.
    key_ = key;
    Note("SetSdkKey");
}

void ScriptedAdNetwork::Initialize() {
    // OnInitialized follows when FireInitialized is called. The other requests do not depend on it
    // and are noted before it as well.
    Note("Initialize");
}

void ScriptedAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // One value is kept for all ad units, so a second banner's request overwrites the first one's.
    bannerPosition_ = position;
    Note("CreateBanner " + adUnitId);
}

void ScriptedAdNetwork::SetBannerBackgroundColour(const std::string& adUnitId, Colour colour) {
    bannerBackground_ = colour;
    Note("SetBannerBackgroundColour " + adUnitId);
}

void ScriptedAdNetwork::ShowBanner(const std::string& adUnitId) {
    Note("ShowBanner " + adUnitId);
}

void ScriptedAdNetwork::HideBanner(const std::string& adUnitId) {
    Note("HideBanner " + adUnitId);
}

void ScriptedAdNetwork::LoadInterstitial(const std::string& adUnitId) {
    Note("LoadInterstitial " + adUnitId);
}

bool ScriptedAdNetwork::IsInterstitialReady(const std::string& adUnitId) {
    Note("IsInterstitialReady " + adUnitId);
    // Looked up with find, so that asking about an unknown unit gives false without adding an
    // entry.
    auto it = interstitialReady_.find(adUnitId);
    return it != interstitialReady_.end() && it->second;
}

void ScriptedAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                         const std::string& customData) {
    // The entry tells whether a placement and custom data were given, not what they were. A show
    // of unit-1 with both reads "ShowInterstitial unit-1 placement custom data"; with neither it
    // ends after the unit. CallCount needs these endings too.
    Note("ShowInterstitial " + adUnitId + (placement.empty() ? "" : " placement") +
         (customData.empty() ? "" : " custom data"));
    // A show uses up the ad even when the unit was not ready. The next one needs
    // FireInterstitialLoaded or SetInterstitialReady.
    interstitialReady_[adUnitId] = false;
}

void ScriptedAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Note("LoadRewardedAd " + adUnitId);
}

bool ScriptedAdNetwork::IsRewardedAdReady(const std::string& adUnitId) {
    Note("IsRewardedAdReady " + adUnitId);
    auto it = rewardedReady_.find(adUnitId);
    return it != rewardedReady_.end() && it->second;
}

void ScriptedAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                       const std::string& customData) {
    // Written in the same form as ShowInterstitial, with the same endings for a placement and
    // custom data.
    Note("ShowRewardedAd " + adUnitId + (placement.empty() ? "" : " placement") +
         (customData.empty() ? "" : " custom data"));
    rewardedReady_[adUnitId] = false;
}

// ---------------------------------------------------------------- events

void ScriptedAdNetwork::FireInfo(AdEventKind kind, const std::string& adUnitId) {
    // The unit goes in twice because handlers get it both as their first argument and inside the
    // info. Format, creative and placement stay empty and the revenue stays 0.
    AdEvent event;
    event.kind = kind;
    event.adUnitId = adUnitId;
    event.info.adUnitId = adUnitId;
    event.info.networkName = "Scripted";
    Queue(std::move(event));
}

void ScriptedAdNetwork::FireError(AdEventKind kind, const std::string& adUnitId, AdErrorCode code) {
    AdEvent event;
    event.kind = kind;
    event.adUnitId = adUnitId;
    event.info.adUnitId = adUnitId;
    // The message stays empty; a test that needs one builds the event itself and passes it to
    // Fire.
    event.error.code = code;
    Queue(std::move(event));
}

void ScriptedAdNetwork::FireInitialized(bool testMode) {
    AdEvent event;
    event.kind = AdEventKind::Initialized;
    event.configuration.testMode = testMode;
    Queue(std::move(event));
}

void ScriptedAdNetwork::FireBannerLoaded(const std::string& adUnitId) {
    FireInfo(AdEventKind::BannerLoaded, adUnitId);
}

void ScriptedAdNetwork::FireBannerLoadFailed(const std::string& adUnitId, AdErrorCode code) {
    FireError(AdEventKind::BannerLoadFailed, adUnitId, code);
}

void ScriptedAdNetwork::FireInterstitialLoaded(const std::string& adUnitId) {
    // Readiness changes now, the handlers hear of it at the next delivery. In between,
    // IsInterstitialReady already gives true.
    interstitialReady_[adUnitId] = true;
    FireInfo(AdEventKind::InterstitialLoaded, adUnitId);
}

void ScriptedAdNetwork::FireInterstitialLoadFailed(const std::string& adUnitId, AdErrorCode code) {
    interstitialReady_[adUnitId] = false;
    FireError(AdEventKind::InterstitialLoadFailed, adUnitId, code);
}

void ScriptedAdNetwork::FireInterstitialDisplayFailed(const std::string& adUnitId,
                                                      AdErrorCode code) {
    // Readiness is left alone, since ShowInterstitial has already cleared it. Fired without a
    // show, the unit stays as ready as it was.
    FireError(AdEventKind::InterstitialDisplayFailed, adUnitId, code);
}

void ScriptedAdNetwork::FireInterstitialHidden(const std::string& adUnitId) {
    FireInfo(AdEventKind::InterstitialHidden, adUnitId);
}

void ScriptedAdNetwork::FireRewardedLoaded(const std::string& adUnitId) {
    // Set before the event is queued, so a handler that asks IsRewardedAdReady on delivery gets
    // true.
    rewardedReady_[adUnitId] = true;
    FireInfo(AdEventKind::RewardedLoaded, adUnitId);
}

void ScriptedAdNetwork::FireRewardedLoadFailed(const std::string& adUnitId, AdErrorCode code) {
    rewardedReady_[adUnitId] = false;
    FireError(AdEventKind::RewardedLoadFailed, adUnitId, code);
}

void ScriptedAdNetwork::FireRewardedDisplayFailed(const std::string& adUnitId, AdErrorCode code) {
    // As with interstitials, the show has already cleared the readiness.
    FireError(AdEventKind::RewardedDisplayFailed, adUnitId, code);
}

void ScriptedAdNetwork::FireRewardedDisplayed(const std::string& adUnitId) {
    FireInfo(AdEventKind::RewardedDisplayed, adUnitId);
}

void ScriptedAdNetwork::FireRewardedClicked(const std::string& adUnitId) {
    FireInfo(AdEventKind::RewardedClicked, adUnitId);
}

void ScriptedAdNetwork::FireRewardedHidden(const std::string& adUnitId) {
    FireInfo(AdEventKind::RewardedHidden, adUnitId);
}

void ScriptedAdNetwork::FireRewardedRewardReceived(const std::string& adUnitId, int32_t amount) {
    AdEvent event;
    event.kind = AdEventKind::RewardedRewardReceived;
    event.adUnitId = adUnitId;
    event.info.adUnitId = adUnitId;
    // The label is fixed and just the amount varies. No amount is refused, so zero and negative
    // rewards can be tried on handlers.
    event.reward = {"coins", amount};
    Queue(std::move(event));
}

}  // namespace silkline
