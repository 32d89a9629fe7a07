#pragma once

#include <string>
#include <utility>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"

namespace silkline {

// A line of text on the UI. The window host draws it; here it is only the data.
class Label : public Component {
public:
    enum class Alignment { Left, Centre, Right };

    std::string text;
    Colour colour = Colour::White();
    // In UI units, the height of a line.
    float fontSize = 24.0f;
    // Where the text sits against the object's position: starting there, centred on it, or
    // ending there. Vertically the line is always centred on it.
    Alignment alignment = Alignment::Centre;
    // In UI units; a text wider than this is drawn smaller so that it fits. 0 lets it run.
    float maxWidth = 0.0f;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    float Alpha() const { return colour.a; }
    // Kept within 0..1, NaN as 0: fades that overshoot must not leave a colour the renderer
    // cannot blend.
    void SetAlpha(float alpha);
};

}  // namespace silkline
