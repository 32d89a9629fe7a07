/*
 * Show refills the countdown and OnFrame hides the object once it is used up, so showing again
 * during display restarts the full time.
 */
#include "game/presentation/Toast.h"

#include <utility>

#include "platform/core/FrameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace silkline {

void Toast::Show(std::string text) {
    if (Label* label = Object().Find<Label>()) label->SetText(std::move(text));
    left_ = seconds;
    Object().Show();
}

void Toast::OnFrame() {
    left_ -= FrameTime::UnscaledDelta();
    if (left_ <= 0.0f) Object().Hide();
}

}  // namespace silkline
