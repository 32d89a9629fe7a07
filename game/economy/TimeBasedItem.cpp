#include "game/economy/TimeBasedItem.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include "game/ads/AdsManager.h"
#include "game/economy/RewardedVideoController.h"
#include "platform/calendar/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace silkline {

namespace {

// The whole text must be one number: "123x", an empty text and a value too large for 64 bits all
// give no stamp.
std::optional<int64_t> ParseStamp(std::string_view text) {
    int64_t stamp = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stamp);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return stamp;
}

}  // namespace

std::string TimeBasedItem::StoreKey() const {
    return "timebaseditem_" + std::to_string(itemIndex);
}

RewardedVideoController* TimeBasedItem::Controller() const {
    return RewardedVideoController::TakenOrCurrent(vc);
}

bool TimeBasedItem::CooldownOver(double elapsedSeconds) const {
    // Written as a negation so that NaN ends up here too; it would fail the comparison below every
    // time and lock the item for good.
    if (!(timeBetweenOperations > 0.0f)) return true;
    return elapsedSeconds >= timeBetweenOperations;
}

void TimeBasedItem::OnCreated() {
    UpdateEffect();
}

void TimeBasedItem::OnStarted() {
    vc = RewardedVideoController::Instance;
    if (!vc) Log::Error("RewardedVideoController not found!");
    CheckLastTimeOnStart();
}

void TimeBasedItem::OnFrame() {
    UpdateIndicator();
}

void TimeBasedItem::CheckLastTimeOnStart() {
    const LocalClock& clock = LocalClock::Current();
    currentDate = clock.Now();

    SettingsStore& store = SettingsStore::Current();
    const std::string key = StoreKey();
    int64_t stamp = currentDate.ToBinary(clock.Zone());
    if (store.HasKey(key)) {
        if (auto stored = ParseStamp(store.GetString(key))) {
            stamp = *stored;
        } else {
            // Counts as never collected; the next collection writes a good stamp over it.
            Log::Warning("Time-based item stamp under \"" + key +
                         "\" is not a date stamp; ignoring it");
        }
    }
    oldDate = DateTime::FromBinary(stamp, clock.Zone());

    if (oldDate != currentDate) {
        difference = Elapsed();
        available = CooldownOver(difference.TotalSeconds());
        if (Sprite* indicator = timeIndicator.Get())
            indicator->SetFillAmount(available ? 1.0f : 0.0f);
    }
    UpdateEffect();
}

TimeSpan TimeBasedItem::Elapsed() {
    // A cooldown is a duration: the time between the two moments, in UTC. Local readings jump
    // an hour at each change of daylight saving time, which would pay a reward twice in the
    // spring and put the last collection ahead of now in the autumn.
    const TimeZone& zone = LocalClock::Current().Zone();
    const TimeSpan elapsed = currentDate.ToUniversalTime(zone) - oldDate.ToUniversalTime(zone);
    // The stamp stays as it is, or setting the clock back and forward again would pay twice:
    // the reward waits until the clock has passed it by a cooldown.
    if (elapsed < TimeSpan() && !futureStampNoted_) {
        futureStampNoted_ = true;
        Log::Warning("Time-based item stamp under \"" + StoreKey() +
                     "\" is later than now; the reward waits for the clock to pass it");
    }
    return elapsed;
}

void TimeBasedItem::UpdateIndicator() {
    currentDate = LocalClock::Current().Now();
    if (!available) {
        difference = Elapsed();
        const float elapsed = static_cast<float>(difference.TotalSeconds());
        float fill = CooldownOver(elapsed) ? 1.0f : elapsed / timeBetweenOperations;
        if (Sprite* indicator = timeIndicator.Get()) {
            indicator->SetFillAmount(fill);
            fill = indicator->FillAmount();
        }
        if (fill >= 1.0f) {
            available = true;
            UpdateEffect();
        }
    }
    UpdateTimer();
}

void TimeBasedItem::UpdateTimer() {
    Label* label = timerLabel.Get();
    if (!label || available) return;
    // While the clock stands before the stamp, the time left is never shown as more than one
    // cooldown.
    const float left = timeBetweenOperations - static_cast<float>(difference.TotalSeconds());
    label->SetText(RewardedVideoController::SecondsToTime(std::min(left, timeBetweenOperations)));
}

void TimeBasedItem::UpdateEffect() {
    if (SceneObject* effect = availableEffect.Get()) effect->SetShown(available);
    Label* label = timerLabel.Get();
    if (!label) return;
    // A video reward hides its timer once available; a free one keeps the label and replaces the
    // time.
    if (rewardType == TypeOfReward::Video) {
        label->Object().SetShown(!available);
    } else if (available) {
        label->SetText("FREE!");
    }
}

void TimeBasedItem::ShowUserDialog() {
    RewardedVideoController* controller = Controller();
    if (!controller) return;
    if (!available) {
        controller->PlaySound(controller->denySound);
        return;
    }
    controller->ShowRewardDialog(rewardType);
    controller->SetTimeBasedItem(*this);
}

void TimeBasedItem::OnVideoShown() {
    // Stops a second payment if the event comes again before the next cooldown is over.
    if (!available) return;
    if (RewardedVideoController* controller = RewardedVideoController::Instance.Get()) {
        controller->AddCurrency(rewardType == TypeOfReward::Video ? controller->videoRewardAmount
                                                                  : controller->freeRewardAmount,
                                -1);
    }
    UpdateLastTime();
    available = false;
    UpdateEffect();
    // Also needed after a free reward, since SetTimeBasedItem registers either kind.
    AdsManager::OnRewardedVideoShown.Unsubscribe(this, &TimeBasedItem::OnVideoShown);
}

void TimeBasedItem::UpdateLastTime() {
    SettingsStore::Current().SetString(
        StoreKey(), std::to_string(currentDate.ToBinary(LocalClock::Current().Zone())));
    oldDate = currentDate;
}

}  // namespace silkline
