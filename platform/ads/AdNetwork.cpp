/*
 * Holds the queue between a backend's answers and the game's handlers. Queue appends under the
 * mutex; DeliverQueued takes the whole batch out under the same mutex and then raises the events
 * one by one without it. Raise picks the public event that belongs to the kind and passes on the
 * records that its handlers expect.
 */
#include "platform/ads/AdNetwork.h"

#include <exception>

#include "platform/core/ExceptionText.h"
#include "platform/core/Log.h"

namespace silkline {

void AdNetwork::Queue(AdEvent event) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(event));
}

size_t AdNetwork::QueuedCount() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

size_t AdNetwork::DeliverQueued() {
    // Swapping with an empty vector empties the queue in one short step. The lock is gone before
    // the first handler runs: a handler may request something that calls Queue, and locking the
    // same std::mutex again on this thread would deadlock.
    std::vector<AdEvent> events;
    {
        std::lock_guard lock(queueMutex_);
        events.swap(queue_);
    }
    for (const AdEvent& event : events) {
        // Whatever a handler throws, std::exception or not, costs only its own event: the events
        // behind it in the batch are already out of the queue and would be lost.
        try {
            Raise(event);
        } catch (...) {
            Log::Error(std::string("A handler of the ad network's ") + AdEventKindName(event.kind) +
                       " event failed: " + ExceptionText(std::current_exception()));
        }
    }
    // Events whose handler threw are counted too.
    return events.size();
}

void AdNetwork::Raise(const AdEvent& event) {
    const std::string& unit = event.adUnitId;
    // No default label, so a compiler can point out a kind without a case; such an event would be
    // dropped silently. Display failures pass both the error and the ad, load failures just the
    // error.
    switch (event.kind) {
        case AdEventKind::Initialized:
            OnInitialized.Raise(event.configuration);
            break;
        case AdEventKind::BannerLoaded:
            OnBannerLoaded.Raise(unit, event.info);
            break;
        case AdEventKind::BannerLoadFailed:
            OnBannerLoadFailed.Raise(unit, event.error);
            break;
        case AdEventKind::InterstitialLoaded:
            OnInterstitialLoaded.Raise(unit, event.info);
            break;
        case AdEventKind::InterstitialLoadFailed:
            OnInterstitialLoadFailed.Raise(unit, event.error);
            break;
        case AdEventKind::InterstitialDisplayFailed:
            OnInterstitialDisplayFailed.Raise(unit, event.error, event.info);
            break;
        case AdEventKind::InterstitialHidden:
            OnInterstitialHidden.Raise(unit, event.info);
            break;
        case AdEventKind::RewardedLoaded:
            OnRewardedLoaded.Raise(unit, event.info);
            break;
        case AdEventKind::RewardedLoadFailed:
            OnRewardedLoadFailed.Raise(unit, event.error);
            break;
        case AdEventKind::RewardedDisplayFailed:
            OnRewardedDisplayFailed.Raise(unit, event.error, event.info);
            break;
        case AdEventKind::RewardedDisplayed:
            OnRewardedDisplayed.Raise(unit, event.info);
            break;
        case AdEventKind::RewardedClicked:
            OnRewardedClicked.Raise(unit, event.info);
            break;
        case AdEventKind::RewardedHidden:
            OnRewardedHidden.Raise(unit, event.info);
            break;
        case AdEventKind::RewardedRewardReceived:
            OnRewardedRewardReceived.Raise(unit, event.reward, event.info);
            break;
    }
}

}  // namespace silkline
