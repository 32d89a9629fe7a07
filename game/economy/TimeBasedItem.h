#pragma once

#include <cstdint>
#include <string>

#include "game/economy/TypeOfReward.h"
#include "platform/calendar/DateTime.h"
#include "platform/calendar/TimeSpan.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace silkline {

class RewardedVideoController;

// A reward button with a cooldown: a free reward, or one for watching a rewarded video, that can
// be collected once and then again only after `timeBetweenOperations` seconds. The moment of the
// last collection is kept in the settings store, so the cooldown runs on while the game is
// closed. While it runs, `timeIndicator` fills up and `timerLabel` counts down; once it is over,
// `availableEffect` lights up (and a free reward reads "FREE!").
class TimeBasedItem : public Component {
public:
    int32_t itemIndex = 0;
    float timeBetweenOperations = 3600.0f;
    // The designer's value holds until a collection has been stored.
    bool available = false;
    TypeOfReward rewardType = TypeOfReward::Video;
    Ref<Sprite> timeIndicator;
    Ref<SceneObject> availableEffect;
    Ref<Label> timerLabel;

    // Bound to the item's control: offers the reward, or plays the deny sound while cooling down.
    void ShowUserDialog();
    // Pays the reward and restarts the cooldown; does nothing while cooling down.
    void OnVideoShown();

    // "timebaseditem_" and the index: where the last collection is kept.
    std::string StoreKey() const;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    void UpdateIndicator();
    void UpdateTimer();
    void UpdateEffect();
    void UpdateLastTime();
    void CheckLastTimeOnStart();
    // currentDate - oldDate, between the two moments in UTC; a stamp later than now is warned
    // about once.
    TimeSpan Elapsed();
    // True when the cooldown is over after `elapsedSeconds`; a cooldown of 0 or less (or NaN) is
    // always over.
    bool CooldownOver(double elapsedSeconds) const;
    RewardedVideoController* Controller() const;

    DateTime currentDate;
    DateTime oldDate;
    TimeSpan difference;
    Ref<RewardedVideoController> vc;
    bool futureStampNoted_ = false;
};

}  // namespace silkline
