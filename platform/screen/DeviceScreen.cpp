/*
 * Holds the screen's state and makes its pixel size follow the requested orientation. The shape is
 * not stored: IsPortrait derives it from width and height, and turning the screen means swapping
 * the two. The autorotation setters store their flag and then go through SetOrientation, which
 * reshapes first and notifies the listener last, so the listener sees the final size.
 */
#include "platform/screen/DeviceScreen.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/screen/RecordingUrlOpener.h"
#include "platform/screen/SystemUrlOpener.h"

namespace silkline {

const char* ScreenOrientationName(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case ScreenOrientation::AutoRotation:
            return "AutoRotation";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "Unknown";
}

DeviceScreen& DeviceScreen::Current() {
    // Until a host installs the desktop's opener, URLs are recorded, never opened.
    return Runtime::Current().Service<DeviceScreen>(
        [] { return std::make_unique<DeviceScreen>(std::make_unique<RecordingUrlOpener>()); });
}

DeviceScreen::DeviceScreen(std::unique_ptr<UrlOpener> opener)
    : opener_(opener ? std::move(opener) : std::make_unique<SystemUrlOpener>()) {}

void DeviceScreen::SetOrientation(ScreenOrientation orientation) {
    // Has to be compared before the assignment below, which would make both sides equal.
    const bool changed = orientation != orientation_;
    orientation_ = orientation;
    // Read before ApplyShape, which may swap the sides that IsPortrait looks at.
    const bool wasPortrait = IsPortrait();
    ApplyShape();
    // Portrait to PortraitUpsideDown notifies although the size stays. The autorotation setters
    // pass the stored orientation again, so for them only a changed shape notifies.
    if (changed || wasPortrait != IsPortrait()) Notify();
}

void DeviceScreen::SetAutorotateToPortrait(bool allowed) {
    autorotateToPortrait_ = allowed;
    // Under a fixed orientation the flag does not affect the shape, but reapplying still turns a
    // screen whose size from SetSize contradicts that orientation.
    SetOrientation(orientation_);
}

void DeviceScreen::SetAutorotateToPortraitUpsideDown(bool allowed) {
    autorotateToPortraitUpsideDown_ = allowed;
    SetOrientation(orientation_);
}

void DeviceScreen::SetAutorotateToLandscapeLeft(bool allowed) {
    autorotateToLandscapeLeft_ = allowed;
    SetOrientation(orientation_);
}

void DeviceScreen::SetAutorotateToLandscapeRight(bool allowed) {
    autorotateToLandscapeRight_ = allowed;
    SetOrientation(orientation_);
}

void DeviceScreen::ApplyShape() {
    bool portrait = IsPortrait();
    switch (orientation_) {
        case ScreenOrientation::Portrait:
        case ScreenOrientation::PortraitUpsideDown:
            portrait = true;
            break;
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            portrait = false;
            break;
        case ScreenOrientation::AutoRotation: {
            // With no sensor to follow, rotation only happens when the current shape is ruled
            // out; with everything ruled out the screen stays as it is.
            const bool portraitAllowed = autorotateToPortrait_ || autorotateToPortraitUpsideDown_;
            const bool landscapeAllowed = autorotateToLandscapeLeft_ || autorotateToLandscapeRight_;
            // At 1080x1920 with both portrait flags off and a landscape flag on, this leads to
            // 1920x1080. The next test cannot undo it, because it needs landscape to be
            // disallowed.
            if (portrait && !portraitAllowed && landscapeAllowed) portrait = false;
            if (!portrait && !landscapeAllowed && portraitAllowed) portrait = true;
            break;
        }
    }
    // A square screen counts as portrait and stays so after a swap, so a landscape request does
    // not change its shape.
    if (portrait != IsPortrait()) std::swap(width_, height_);
}

void DeviceScreen::SetSleepTimeout(int seconds) {
    // The two special values are negative, so they are let through by name: 0 and -3 are refused,
    // and the earlier timeout stays.
    if (seconds <= 0 && seconds != kNeverSleep && seconds != kSystemSetting) {
        Log::Warning("Refused sleep timeout " + std::to_string(seconds) +
                     ": expected seconds, never sleep or the system setting");
        return;
    }
    sleepTimeout_ = seconds;
}

void DeviceScreen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Refused screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
}

void DeviceScreen::SetOrientationListener(OrientationListener listener) {
    listener_ = std::move(listener);
}

void DeviceScreen::Notify() {
    // A copy, so that a listener may replace or clear itself while it runs.
    const OrientationListener listener = listener_;
    // Under automatic rotation the listener receives AutoRotation, not the resulting shape, which
    // it has to read from the size.
    if (listener) listener(orientation_);
}

bool DeviceScreen::OpenUrl(std::string_view url) {
    return opener_->Open(url);
}

}  // namespace silkline
