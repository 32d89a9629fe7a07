/*
 * Plays an ad network against a clock that the caller moves. Requests change the state and
 * schedule timers; Advance runs the timers that are due, and their actions finish loads, end and
 * close showings and refresh banners. Answers go out through Emit, which may add duplicated or
 * stray events, into the inherited queue until DeliverQueued. Full-screen ads pass from loading to
 * ready to showing, with one showing at a time across both formats. Apart from that queue the
 * state has no lock, so requests and Advance belong on one thread.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>

namespace silkline {

namespace {

const char* FormatName(SimulatedAdNetwork::Format format) {
    return format == SimulatedAdNetwork::Format::Rewarded ? "REWARDED" : "INTERSTITIAL";
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Settings{}) {}

SimulatedAdNetwork::SimulatedAdNetwork(Settings settings)
    : settings_(std::move(settings)), random_(settings_.seed), faultRandom_(faults_.seed) {}

void SimulatedAdNetwork::SetFaults(Faults faults) {
    faults_ = std::move(faults);
    // Reseeding restarts the fault draws, so the same faults and the same requests repeat the same
    // run of faults. Faults draw from a generator of their own and take no numbers from random_.
    faultRandom_.Seed(faults_.seed);
}

// ---------------------------------------------------------------- time

void SimulatedAdNetwork::After(double seconds, std::function<void()> action) {
    // The due time is absolute, and a negative delay counts as zero. Even a zero delay runs
    // nothing here: the action waits for Advance. The sequence number keeps actions with equal due
    // times in the order they were scheduled.
    timers_.push_back({now_ + std::max(0.0, seconds), nextTimer_++, std::move(action)});
}

void SimulatedAdNetwork::Advance(double realSeconds) {
    // The clock does not go back: an earlier time leaves it where it is. It jumps to the end
    // before any action runs, so delays set by an action count from there. On a jump from 0 to 10,
    // an action due at 1 that schedules another after 0.5 makes it due at 10.5, not 1.5.
    now_ = std::max(now_, realSeconds);
    // Earliest first; an action may schedule more, which run too when already due.
    for (;;) {
        // The search starts afresh each round, because the action just run may have added timers.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->due > now_) continue;
            if (next == timers_.end() || it->due < next->due ||
                (it->due == next->due && it->sequence < next->sequence)) {
                next = it;
            }
        }
        if (next == timers_.end()) break;
        // The action is moved out and its timer erased before the call. An action that schedules
        // more changes timers_, after which this iterator could not be relied on, and one that
        // throws is not run again.
        std::function<void()> action = std::move(next->action);
        timers_.erase(next);
        action();
    }
}

// ---------------------------------------------------------------- events and faults

bool SimulatedAdNetwork::Chance(Random& random, float chance) {
    // Certain outcomes are settled without a draw, so a rate of 0 or 1 uses up no number of the
    // generator.
    if (chance <= 0.0f) return false;
    if (chance >= 1.0f) return true;
    return random.Value() < chance;
}

AdErrorCode SimulatedAdNetwork::FaultCode() {
    // With no codes configured an injected failure still needs one. Otherwise one is picked by
    // index, which relies on Range leaving out its upper bound.
    if (faults_.failureCodes.empty()) return AdErrorCode::InternalError;
    return faults_.failureCodes[static_cast<size_t>(
        faultRandom_.Range(0, static_cast<int>(faults_.failureCodes.size())))];
}

void SimulatedAdNetwork::Emit(AdEvent event) {
    // The choices are drawn before anything is queued. With both faults the queue gets either
    // stray, event, event or event, event, stray.
    const bool stray = Chance(faultRandom_, faults_.unknownAdUnitEvent);
    const bool strayFirst = stray && faultRandom_.Value() < 0.5f;
    const bool twice = Chance(faultRandom_, faults_.duplicateEvent);
    if (strayFirst) EmitUnknownUnitEvent();
    // The copy has to be queued first, since the line below moves the event away.
    if (twice) Queue(event);
    Queue(std::move(event));
    if (stray && !strayFirst) EmitUnknownUnitEvent();
}

void SimulatedAdNetwork::EmitUnknownUnitEvent() {
    // Any kind but the initialisation, which names no ad unit.
    constexpr int kFirst = static_cast<int>(AdEventKind::BannerLoaded);
    // The cast below relies on the enumerators being consecutive, with BannerLoaded the first that
    // names a unit and RewardedRewardReceived the last. A kind added after that one would not be
    // picked until this bound changes.
    constexpr int kEnd = static_cast<int>(AdEventKind::RewardedRewardReceived) + 1;
    AdEvent event;
    event.kind = static_cast<AdEventKind>(faultRandom_.Range(kFirst, kEnd));
    event.adUnitId = "unknown-unit-" + std::to_string(faultRandom_.Range(0, 1000));
    event.info.adUnitId = event.adUnitId;
    event.info.networkName = "Stray";
    // Error, info and reward are all filled in because the kind is random and its handlers may
    // read any of them.
    event.error.code = FaultCode();
    event.error.message = "an event for an ad unit that was never set up";
    event.reward = settings_.reward;
    // Goes straight to the queue and not through Emit, so a stray event cannot bring on further
    // strays or be doubled.
    Queue(std::move(event));
}

AdInfo SimulatedAdNetwork::MakeAd(Format format, const std::string& adUnitId) {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.format = FormatName(format);
    info.networkName = testMode_ ? "Simulated test ads" : "Simulated";
    // The counter also numbers loads and showings, so creative numbers are unique but have gaps.
    info.creativeId = "creative-" + std::to_string(nextId_++);
    // Test ads earn nothing and draw no number. Otherwise a draw of 0.5 gives 0.001 + 0.01 * 0.5 =
    // 0.006.
    info.revenue = testMode_ ? 0.0 : 0.001 + 0.01 * random_.Value();
    return info;
}

// Describes a unit without an ad, for a show that finds none loaded. It takes no creative number
// and draws nothing.
AdInfo SimulatedAdNetwork::NoAd(Format format, const std::string& adUnitId) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.format = FormatName(format);
    return info;
}

// ---------------------------------------------------------------- initialisation

void SimulatedAdNetwork::SetSdkKey(const std::string& key) {
    // Read when Initialize first starts; a key set after that does not change the mode.
    key_ = key;
}

void SimulatedAdNetwork::Initialize() {
    switch (initState_) {
        case InitState::Initialising:
            // The answer under way serves this request too.
            return;
        // Already initialised: the answer is queued again at once, without the delay, and the mode
        // stays as it was.
        case InitState::Ready: {
            AdEvent event;
            event.kind = AdEventKind::Initialized;
            event.configuration.testMode = testMode_;
            Emit(std::move(event));
            return;
        }
        case InitState::None:
            break;
    }
    initState_ = InitState::Initialising;
    // The mode is fixed here, before the delay, so the answer reports the key as it was at the
    // request.
    testMode_ = key_.empty();
    After(settings_.initialisationSeconds, [this] {
        initState_ = InitState::Ready;
        AdEvent event;
        event.kind = AdEventKind::Initialized;
        event.configuration.testMode = testMode_;
        Emit(std::move(event));
    });
}

// ---------------------------------------------------------------- full-screen formats

std::map<std::string, SimulatedAdNetwork::AdSlot>& SimulatedAdNetwork::Slots(Format format) {
    // Each format has its own map, so the same identifier can be loaded once as rewarded and once
    // as interstitial.
    return format == Format::Rewarded ? rewarded_ : interstitials_;
}

void SimulatedAdNetwork::Load(Format format, const std::string& adUnitId) {
    const bool rewarded = format == Format::Rewarded;
    auto fail = [&](AdErrorCode code, const char* message) {
        AdEvent event;
        event.kind =
            rewarded ? AdEventKind::RewardedLoadFailed : AdEventKind::InterstitialLoadFailed;
        event.adUnitId = adUnitId;
        event.error = {code, message};
        Emit(std::move(event));
    };
    // Both refusals come before the slot lookup, which would otherwise create an entry for the
    // unit. An empty identifier is accepted in test mode.
    if (initState_ != InitState::Ready) {
        fail(AdErrorCode::NotInitialized, "the network is not initialised");
        return;
    }
    if (!testMode_ && adUnitId.empty()) {
        fail(AdErrorCode::InvalidAdUnitId, "no ad unit identifier");
        return;
    }
    AdSlot& slot = Slots(format)[adUnitId];
    if (slot.state == SlotState::Loading) return;  // the load under way answers this one too
    // The loaded ad is announced again with the same creative; no new load starts and no time
    // passes.
    if (slot.state == SlotState::Ready) {
        AdEvent event;
        event.kind = rewarded ? AdEventKind::RewardedLoaded : AdEventKind::InterstitialLoaded;
        event.adUnitId = adUnitId;
        event.info = slot.ad;
        Emit(std::move(event));
        return;
    }
    slot.state = SlotState::Loading;
    slot.loadId = nextId_++;
    // Identifies this load to its timer, so that FinishLoad can drop a timer that no longer
    // matches the slot.
    const uint64_t loadId = slot.loadId;
    // A base of 1 second, a jitter of 0.5 and a draw of 0.5 give 1.25 seconds.
    const double latency =
        settings_.loadLatencySeconds + settings_.loadLatencyJitterSeconds * random_.Value();
    // The identifier is captured by value, as the caller's string may be gone when the timer runs.
    After(latency, [this, format, adUnitId, loadId] { FinishLoad(format, adUnitId, loadId); });
}

void SimulatedAdNetwork::FinishLoad(Format format, const std::string& adUnitId, uint64_t loadId) {
    AdSlot& slot = Slots(format)[adUnitId];
    if (slot.state != SlotState::Loading || slot.loadId != loadId) return;
    const bool rewarded = format == Format::Rewarded;
    AdEvent event;
    event.adUnitId = adUnitId;
    // Assumed to fail; the success branch below replaces the kind.
    event.kind = rewarded ? AdEventKind::RewardedLoadFailed : AdEventKind::InterstitialLoadFailed;
    // The outcomes are tried in order: injected fault, connection error, no fill, success. With
    // even draws and no faults, an error rate of 0.1 and a fill rate of 0.9 leave 0.9 * 0.9 = 0.81
    // of loads with an ad. Without error codes a drawn connection error falls through to the fill
    // check.
    if (Chance(faultRandom_, faults_.failLoad)) {
        event.error = {FaultCode(), "the load failed"};
    } else if (Chance(random_, settings_.loadErrorRate) && !settings_.loadErrorCodes.empty()) {
        event.error = {settings_.loadErrorCodes[static_cast<size_t>(
                           random_.Range(0, static_cast<int>(settings_.loadErrorCodes.size())))],
                       "the connection failed"};
    } else if (!Chance(random_, settings_.fillRate)) {
        event.error = {settings_.noFillCode, "no ad to show"};
    } else {
        slot.state = SlotState::Ready;
        slot.ad = MakeAd(format, adUnitId);
        event.kind = rewarded ? AdEventKind::RewardedLoaded : AdEventKind::InterstitialLoaded;
        event.info = slot.ad;
        Emit(std::move(event));
        return;
    }
    // Back to idle, so the next Load starts a new attempt; there is no retry from here.
    slot.state = SlotState::Idle;
    Emit(std::move(event));
}

bool SimulatedAdNetwork::IsReady(Format format, const std::string& adUnitId) {
    // While an ad is on screen no unit of either format counts as ready, though its slot keeps the
    // loaded ad.
    if (showing_) return false;
    auto& slots = Slots(format);
    auto it = slots.find(adUnitId);
    return it != slots.end() && it->second.state == SlotState::Ready;
}

void SimulatedAdNetwork::ShowAd(Format format, const std::string& adUnitId,
                                const std::string& placement) {
    const bool rewarded = format == Format::Rewarded;
    auto& slots = Slots(format);
    auto it = slots.find(adUnitId);
    // Reads the slot and not IsReady, which is false during any showing and would hide the
    // difference between AdNotReady and AdAlreadyShowing.
    const bool ready = it != slots.end() && it->second.state == SlotState::Ready;
    auto fail = [&](AdErrorCode code, const char* message, AdInfo info) {
        AdEvent event;
        event.kind =
            rewarded ? AdEventKind::RewardedDisplayFailed : AdEventKind::InterstitialDisplayFailed;
        event.adUnitId = adUnitId;
        event.error = {code, message};
        event.info = std::move(info);
        Emit(std::move(event));
    };
    if (!ready) {
        fail(AdErrorCode::AdNotReady, "no ad is loaded", NoAd(format, adUnitId));
        return;
    }
    if (showing_) {
        // The slot stays ready, so this ad can still be shown once the other one is closed.
        fail(AdErrorCode::AdAlreadyShowing, "another ad is on screen", it->second.ad);
        return;
    }
    AdInfo ad = it->second.ad;
    ad.placement = placement;
    // A shown ad is used up, whether or not it makes it to the screen.
    it->second.state = SlotState::Idle;
    if (Chance(faultRandom_, faults_.failDisplay)) {
        fail(FaultCode(), "the ad could not be shown", ad);
        return;
    }
    if (Chance(random_, settings_.displayFailureRate)) {
        fail(settings_.displayFailureCode, "the ad could not be shown", ad);
        return;
    }
    ShowingAd showing;
    showing.format = format;
    showing.adUnitId = adUnitId;
    showing.info = ad;
    showing.startedAt = now_;
    showing.length = rewarded ? settings_.videoSeconds : settings_.interstitialSeconds;
    showing_ = showing;
    // A new number for each showing lets timers left from an earlier one be recognised and
    // ignored.
    show_ = {nextId_++, false};
    const uint64_t showId = show_.id;
    // An interstitial has no displayed event, so its successful show stays silent until
    // OnInterstitialHidden.
    if (rewarded) {
        AdEvent event;
        event.kind = AdEventKind::RewardedDisplayed;
        event.adUnitId = adUnitId;
        event.info = ad;
        Emit(std::move(event));
    }
    After(showing.length, [this, showId] { EndShowing(showId); });
}

void SimulatedAdNetwork::EndShowing(uint64_t showId) {
    // Both the length timer and SkipToEnd lead here. After a skip the timer finds the showing
    // ended, closed or replaced by another, and does nothing, so a reward is not decided twice.
    if (!showing_ || show_.id != showId || showing_->ended) return;
    showing_->ended = true;
    if (showing_->format == Format::Rewarded) {
        if (Chance(faultRandom_, faults_.dropReward)) {
            // Lost on the way: the player watched but nothing arrives.
        } else if (Chance(faultRandom_, faults_.reorderRewardAndHidden)) {
            // CloseShowing queues the held reward after the hidden event, the reverse of the usual
            // order.
            show_.rewardHeld = true;
        } else {
            EmitReward(*showing_);
        }
    }
    // Without this setting the ad stays on screen until Close is called. After SkipToEnd the
    // closing delay counts from the skip.
    if (settings_.closesByItself) {
        After(settings_.closeDelaySeconds, [this, showId] { CloseShowing(showId); });
    }
}

void SimulatedAdNetwork::EmitReward(const ShowingAd& ad) {
    AdEvent event;
    event.kind = AdEventKind::RewardedRewardReceived;
    event.adUnitId = ad.adUnitId;
    event.info = ad.info;
    event.reward = settings_.reward;
    Emit(std::move(event));
}

void SimulatedAdNetwork::CloseShowing(uint64_t showId) {
    if (!showing_ || show_.id != showId) return;
    // Taken out before the reset, because the hidden event and a held reward still need its data.
    ShowingAd closed = std::move(*showing_);
    showing_.reset();
    AdEvent event;
    event.kind = closed.format == Format::Rewarded ? AdEventKind::RewardedHidden
                                                   : AdEventKind::InterstitialHidden;
    event.adUnitId = closed.adUnitId;
    event.info = closed.info;
    Emit(std::move(event));
    // A rewarded ad closed before its end has no held reward and was granted none, so the player
    // gets just the hidden event.
    if (show_.rewardHeld) EmitReward(closed);
    show_ = {};
}

void SimulatedAdNetwork::Close() {
    // Works at any point of the showing; a closing timer still waiting then finds its number out
    // of date.
    if (showing_) CloseShowing(show_.id);
}

void SimulatedAdNetwork::SkipToEnd() {
    if (showing_) EndShowing(show_.id);
}

void SimulatedAdNetwork::Click() {
    // Interstitials have no click event. A rewarded ad can be clicked until it is closed, even
    // after its end, and each click is reported.
    if (!showing_ || showing_->format != Format::Rewarded) return;
    AdEvent event;
    event.kind = AdEventKind::RewardedClicked;
    event.adUnitId = showing_->adUnitId;
    event.info = showing_->info;
    Emit(std::move(event));
}

void SimulatedAdNetwork::LoadInterstitial(const std::string& adUnitId) {
    Load(Format::Interstitial, adUnitId);
}

bool SimulatedAdNetwork::IsInterstitialReady(const std::string& adUnitId) {
    return IsReady(Format::Interstitial, adUnitId);
}

void SimulatedAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                          const std::string& /*customData*/) {
    // The placement comes back in the info of the showing's events; the custom data is not used.
    ShowAd(Format::Interstitial, adUnitId, placement);
}

void SimulatedAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Load(Format::Rewarded, adUnitId);
}

bool SimulatedAdNetwork::IsRewardedAdReady(const std::string& adUnitId) {
    return IsReady(Format::Rewarded, adUnitId);
}

void SimulatedAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                        const std::string& /*customData*/) {
    ShowAd(Format::Rewarded, adUnitId, placement);
}

// ---------------------------------------------------------------- banner

void SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    BannerSlot& banner = banners_[adUnitId];
    // Creating a unit's banner again resets its view, including background and visibility. The
    // generation lives outside the view and goes up, which cuts off load and refresh timers of the
    // earlier banner.
    banner.view = BannerView{};
    banner.view.position = position;
    const uint64_t generation = ++banner.generation;
    // A refused banner keeps its entry but gets no timer, so it stays unloaded until CreateBanner
    // is called again.
    if (initState_ != InitState::Ready || (!testMode_ && adUnitId.empty())) {
        AdEvent event;
        event.kind = AdEventKind::BannerLoadFailed;
        event.adUnitId = adUnitId;
        event.error = initState_ != InitState::Ready
                          ? AdError{AdErrorCode::NotInitialized, "the network is not initialised"}
                          : AdError{AdErrorCode::InvalidAdUnitId, "no ad unit identifier"};
        Emit(std::move(event));
        return;
    }
    const double latency =
        settings_.loadLatencySeconds + settings_.loadLatencyJitterSeconds * random_.Value();
    After(latency, [this, adUnitId, generation] { LoadBanner(adUnitId, generation); });
}

void SimulatedAdNetwork::LoadBanner(const std::string& adUnitId, uint64_t generation) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end() || it->second.generation != generation) return;
    BannerSlot& banner = it->second;
    AdEvent event;
    event.adUnitId = adUnitId;
    // Unspecified stands for no failure until one of the checks below sets a code.
    AdErrorCode failure = AdErrorCode::Unspecified;
    if (Chance(faultRandom_, faults_.failLoad)) {
        failure = FaultCode();
    } else if (Chance(random_, settings_.loadErrorRate) && !settings_.loadErrorCodes.empty()) {
        // Takes the first code without a draw, where FinishLoad picks one at random.
        failure = settings_.loadErrorCodes.front();
    } else if (!Chance(random_, settings_.fillRate)) {
        failure = settings_.noFillCode;
    }
    if (failure == AdErrorCode::Unspecified) {
        banner.view.loaded = true;
        event.kind = AdEventKind::BannerLoaded;
        event.info.adUnitId = adUnitId;
        event.info.format = "BANNER";
        event.info.networkName = testMode_ ? "Simulated test ads" : "Simulated";
        event.info.creativeId = "creative-" + std::to_string(nextId_++);
    } else {
        // A failed refresh also marks a banner that had loaded before as not loaded.
        banner.view.loaded = false;
        event.kind = AdEventKind::BannerLoadFailed;
        event.error = {failure, "the banner could not be loaded"};
    }
    Emit(std::move(event));
    // Refreshing goes on after a failure too. At a period of zero the new timer would be due at
    // once and Advance would not come to an end. A period of 30 and a jump from 0 to 100 give one
    // refresh, with the next due at 130.
    if (settings_.bannerRefreshSeconds > 0.0) {
        After(settings_.bannerRefreshSeconds,
              [this, adUnitId, generation] { LoadBanner(adUnitId, generation); });
    }
}

void SimulatedAdNetwork::SetBannerBackgroundColour(const std::string& adUnitId, Colour colour) {
    auto it = banners_.find(adUnitId);
    // A unit without a banner is ignored, so the colour has to be set after CreateBanner.
    if (it != banners_.end()) it->second.view.background = colour;
}

void SimulatedAdNetwork::ShowBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    // Showing is separate from loading: the flag may be set before the ad arrives, and refreshes
    // leave it alone.
    if (it != banners_.end()) it->second.view.shown = true;
}

void SimulatedAdNetwork::HideBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    if (it != banners_.end()) it->second.view.shown = false;
}

std::vector<SimulatedAdNetwork::BannerView> SimulatedAdNetwork::Banners() const {
    std::vector<BannerView> views;
    // The views are copies, so they do not follow later changes.
    for (const auto& [id, banner] : banners_)
        views.push_back(banner.view);
    return views;
}

std::optional<SimulatedAdNetwork::BannerView> SimulatedAdNetwork::Banner(
    const std::string& adUnitId) const {
    auto it = banners_.find(adUnitId);
    // Empty means that no banner was requested for the unit; one whose load failed is still
    // returned, with loaded false.
    if (it == banners_.end()) return std::nullopt;
    return it->second.view;
}

}  // namespace silkline
