#pragma once

#include <string>

#include "platform/core/Component.h"

namespace silkline {

// A short line on the screen that says why a tap did nothing, and goes again by itself. On the
// object of its label, which stays hidden in between. Counts real time.
class Toast : public Component {
public:
    float seconds = 2.0f;

    void Show(std::string text);

protected:
    void OnFrame() override;

private:
    float left_ = 0.0f;
};

}  // namespace silkline
