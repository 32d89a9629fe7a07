#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/screen/UrlOpener.h"

namespace silkline {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

// The orientation's name as it is written in code and shown on debug panels ("LandscapeLeft").
const char* ScreenOrientationName(ScreenOrientation orientation);

// The device's screen as the game sees it: orientation, which orientations automatic rotation
// may choose, how long the screen stays lit without input, its size in pixels, and the way out
// to a browser.
class DeviceScreen {
public:
    // Sleep timeouts besides a positive number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static constexpr int kDefaultShortSide = 1080;
    static constexpr int kDefaultLongSide = 1920;

    using OrientationListener = std::function<void(ScreenOrientation)>;

    // A null opener selects the desktop's opener program.
    explicit DeviceScreen(std::unique_ptr<UrlOpener> opener = nullptr);
    // The screen of the current runtime.
    static DeviceScreen& Current();

    ScreenOrientation Orientation() const { return orientation_; }
    // A fixed orientation gives the screen the portrait or landscape shape that it names.
    // Automatic rotation keeps the current shape while one of its orientations is allowed, and
    // turns to the other shape otherwise (when that one is allowed).
    void SetOrientation(ScreenOrientation orientation);

    bool AutorotateToPortrait() const { return autorotateToPortrait_; }
    bool AutorotateToPortraitUpsideDown() const { return autorotateToPortraitUpsideDown_; }
    bool AutorotateToLandscapeLeft() const { return autorotateToLandscapeLeft_; }
    bool AutorotateToLandscapeRight() const { return autorotateToLandscapeRight_; }
    void SetAutorotateToPortrait(bool allowed);
    void SetAutorotateToPortraitUpsideDown(bool allowed);
    void SetAutorotateToLandscapeLeft(bool allowed);
    void SetAutorotateToLandscapeRight(bool allowed);

    int SleepTimeout() const { return sleepTimeout_; }
    // Seconds (> 0), kNeverSleep or kSystemSetting; anything else is refused with a warning.
    void SetSleepTimeout(int seconds);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsPortrait() const { return width_ <= height_; }
    // The size the host actually has; taken as it is, without notifying the listener (the host
    // is the one that changed it). Non-positive sizes are refused with a warning.
    void SetSize(int width, int height);

    // Called after the orientation or, under automatic rotation, the shape has changed. The
    // window host reads Width() and Height() from it to reshape its window.
    void SetOrientationListener(OrientationListener listener);

    // Returns whether the URL was handed to the opener (see UrlOpener for what is refused).
    bool OpenUrl(std::string_view url);

    UrlOpener& Opener() { return *opener_; }
    const UrlOpener& Opener() const { return *opener_; }

private:
    void ApplyShape();
    void Notify();

    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    bool autorotateToPortrait_ = true;
    bool autorotateToPortraitUpsideDown_ = true;
    bool autorotateToLandscapeLeft_ = true;
    bool autorotateToLandscapeRight_ = true;
    int sleepTimeout_ = kSystemSetting;
    int width_ = kDefaultShortSide;
    int height_ = kDefaultLongSide;
    OrientationListener listener_;
    std::unique_ptr<UrlOpener> opener_;
};

}  // namespace silkline
