#pragma once

#include <string>
#include <utility>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"

namespace silkline {

// A line of text on the UI. The window host draws it; here it is only the data.
class Label : public Component {
public:
    std::string text;
    Colour colour = Colour::White();
    // In UI units, the height of a line.
    float fontSize = 24.0f;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    float Alpha() const { return colour.a; }
    // Kept within 0..1, NaN as 0: fades that overshoot must not leave a colour the renderer
    // cannot blend.
    void SetAlpha(float alpha);
};

}  // namespace silkline
