#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/economy/TimeBasedItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/calendar/FixedOffsetTimeZone.h"
#include "platform/calendar/LocalClock.h"
#include "platform/calendar/ManualWallClock.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "tests/game/ads/ScriptedAds.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {

// A wall clock that the fixture keeps across restarts of the runtime, so that calendar time runs
// on while the "game" is closed.
class SharedWallClock : public WallClock {
public:
    explicit SharedWallClock(std::shared_ptr<ManualWallClock> clock) : clock_(std::move(clock)) {}
    DateTime UtcNow() const override { return clock_->UtcNow(); }

private:
    std::shared_ptr<ManualWallClock> clock_;
};

// The controller with every scene reference it needs, as a designer would set it up.
struct ControllerRig {
    Ref<RewardedVideoController> controller;
    Ref<Label> currency;
    Ref<Label> price;
    Ref<Label> buyPrice;
    Ref<Label> reward;
    Ref<Label> multiplier;
    Ref<SceneObject> badge;
    Ref<SceneObject> simpleLockUI;
    Ref<SceneObject> shopLockUI;
    Ref<SceneObject> simpleDialog;
    Ref<SceneObject> shopDialog;
    Ref<SceneObject> rewardDialog;
};

// A fresh economy for every test: a manual wall clock in a zone without offset, silent audio,
// and helpers that build the controller, lock items, reward buttons and the ads facade with a
// scripted provider inside one scene build, in the order the test asks for.
class EconomyTest : public PlatformTest {
protected:
    EconomyTest() { InstallWallClock(); }

    void InstallWallClock() {
        LocalClock::Current().SetWallClock(std::make_unique<SharedWallClock>(wall));
    }
    void SetZone(TimeSpan offset) {
        LocalClock::Current().SetTimeZone(std::make_unique<FixedOffsetTimeZone>(offset));
    }
    // A new runtime over the same store contents: the game closed and opened again.
    void RestartKeepingStore() {
        auto values = SnapshotStore();
        Restart();
        InstallWallClock();
        for (auto& [key, value] : values) {
            if (value.isInt) {
                store().SetInt(key, value.intValue);
            } else {
                store().SetString(key, value.text);
            }
        }
    }

    // Frames that also move calendar time, as playing does.
    void Play(double seconds, double dt = kFrame) {
        while (seconds > 1e-9) {
            double step = seconds < dt ? seconds : dt;
            wall->AdvanceSeconds(step);
            Step(step);
            seconds -= step;
        }
    }

    // Everything `builder` makes is created when it returns, in the order it made the objects.
    void Build(std::function<void(Runtime&)> builder) {
        runtime().RegisterScene("test", std::move(builder));
        runtime().LoadScene("test");
    }

    ControllerRig& AddController(
        Runtime& rt, const std::function<void(RewardedVideoController&)>& configure = {}) {
        auto label = [&rt](const std::string& name, SceneObject* parent = nullptr) {
            return Ref<Label>(rt.CreateObject(name, parent).Add<Label>());
        };
        rig.currency = label("currency");
        rig.price = label("price");
        rig.buyPrice = label("buyPrice");
        rig.reward = label("reward");
        SceneObject& badge = rt.CreateObject("badge");
        badge.Hide();
        rig.badge = Ref<SceneObject>(badge);
        rig.multiplier = label("multiplier", &badge);
        auto hidden = [&rt](const std::string& name) {
            SceneObject& object = rt.CreateObject(name);
            object.Hide();
            return Ref<SceneObject>(object);
        };
        rig.simpleLockUI = hidden("simpleLockUI");
        rig.shopLockUI = hidden("shopLockUI");
        rig.simpleDialog = hidden("simpleDialog");
        rig.shopDialog = hidden("shopDialog");
        rig.rewardDialog = hidden("rewardDialog");

        auto& controller = rt.CreateObject("controller").Add<RewardedVideoController>();
        controller.multiplierLabel = rig.multiplier;
        controller.currencyLabel = rig.currency;
        controller.currentLockItemPriceLabel = rig.price;
        controller.buyPriceLabel = rig.buyPrice;
        controller.rewardAmountLabel = rig.reward;
        controller.simpleLockUI = rig.simpleLockUI;
        controller.shopLockUI = rig.shopLockUI;
        controller.simpleLockDialogUI = rig.simpleDialog;
        controller.shopLockDialogUI = rig.shopDialog;
        controller.rewardDialogUI = rig.rewardDialog;
        controller.successSound = Ref<AudioClip>(success.get());
        controller.denySound = Ref<AudioClip>(deny.get());
        if (configure) configure(controller);
        rig.controller = Ref<RewardedVideoController>(controller);
        return rig;
    }

    struct ItemSetup {
        TypeOfLock type = TypeOfLock::Shop;
        bool global = false;
        bool lockOnStart = true;
        int32_t index = 0;
        int32_t price = 100;
        bool shown = true;
    };
    // An item with its own overlay (shown by default, so that tests see whether it is touched).
    LockItem& AddItem(Runtime& rt, const std::string& name, ItemSetup setup) {
        SceneObject& object = rt.CreateObject(name);
        SceneObject& overlay = rt.CreateObject(name + ".lock", &object);
        auto& item = object.Add<LockItem>();
        item.typeLock = setup.type;
        item.useGlobalLock = setup.global;
        item.lockOnStart = setup.lockOnStart;
        item.itemIndex = setup.index;
        item.price = setup.price;
        item.localLockUI = Ref<SceneObject>(overlay);
        if (!setup.shown) object.Hide();
        return item;
    }
    static SceneObject& Overlay(const LockItem& item) { return item.Object().Child(0); }

    struct RewardSetup {
        TypeOfReward type = TypeOfReward::Free;
        bool available = true;
        float cooldown = 3600.0f;
        int32_t index = 1;
    };
    // A reward button with its fill indicator, effect and timer label.
    TimeBasedItem& AddReward(Runtime& rt, const std::string& name, RewardSetup setup) {
        SceneObject& object = rt.CreateObject(name);
        auto& indicator = rt.CreateObject(name + ".indicator", &object).Add<Sprite>();
        indicator.SetFillAmount(0.25f);
        SceneObject& effect = rt.CreateObject(name + ".effect", &object);
        auto& timer = rt.CreateObject(name + ".timer", &object).Add<Label>();
        timer.text = "designer";
        auto& item = object.Add<TimeBasedItem>();
        item.rewardType = setup.type;
        item.available = setup.available;
        item.timeBetweenOperations = setup.cooldown;
        item.itemIndex = setup.index;
        item.timeIndicator = Ref<Sprite>(indicator);
        item.availableEffect = Ref<SceneObject>(effect);
        item.timerLabel = Ref<Label>(timer);
        return item;
    }

    // The facade (with rewarded videos on) and a scripted provider that registers when the
    // test calls Register (or, with registerOnStart, in the first frame).
    void AddAds(Runtime& rt, bool useRewardBasedVideo = true) {
        auto& facade = rt.CreateObject("ads").Add<AdsManager>();
        facade.useRewardBasedVideo = useRewardBasedVideo;
        auto& provider = rt.CreateObject("provider").Add<ScriptedAds>();
        provider.registerOnStart = false;
        ads = Ref<ScriptedAds>(provider);
    }

    RewardedVideoController& controller() { return *rig.controller; }
    SilentAudioBackend& audio() { return *AudioOutput::Current().Silent(); }
    std::vector<std::string> Sounds() { return audio().PlayedClips(); }

    std::shared_ptr<ManualWallClock> wall = std::make_shared<ManualWallClock>();
    std::shared_ptr<AudioClip> success = AudioClip::Silent("success", 0.5);
    std::shared_ptr<AudioClip> deny = AudioClip::Silent("deny", 0.5);
    ControllerRig rig;
    Ref<ScriptedAds> ads;

private:
    struct StoredValue {
        bool isInt = true;
        int32_t intValue = 0;
        std::string text;
    };
    std::vector<std::pair<std::string, StoredValue>> SnapshotStore() {
        std::vector<std::pair<std::string, StoredValue>> values;
        for (const std::string& key : store().Keys()) {
            StoredValue value;
            value.isInt = store().HoldsInt(key);
            if (value.isInt) {
                value.intValue = store().GetInt(key);
            } else {
                value.text = store().GetString(key);
            }
            values.emplace_back(key, value);
        }
        return values;
    }
};

}  // namespace silkline::testing
