#pragma once

#include <string>
#include <utility>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"

namespace silkline {

// A picture on the UI, drawn by the window host: an image (the name of a texture), a tint, an
// opacity, a size, and how much of it is drawn (the fill), which is how gauges and timers show
// progress.
class Sprite : public Component {
public:
    // How a partial fill uncovers the image. Without the invert flag: from the left edge, from
    // the bottom edge, or clockwise from twelve o'clock; with it, from the opposite side or
    // counter-clockwise.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string image;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillInvert = false;
    Colour colour = Colour::White();
    // In UI units.
    float width = 100.0f;
    float height = 100.0f;
    // A touch on the picture goes to the nearest touch area of its object or above it, and to
    // nothing when there is none: a panel keeps touches from the controls below it. Effects
    // laid over the play (full-screen flashes) switch this off to let touches through.
    bool blocksTouches = true;

    const std::string& Image() const { return image; }
    void SetImage(std::string name) { image = std::move(name); }

    float FillAmount() const { return fillAmount_; }
    // Every value is brought into 0..1 (NaN becomes 0). Game code relies on that: a gauge that
    // is topped up past the end reads exactly 1, one drained past the start exactly 0.
    void SetFillAmount(float amount);

    bool FillInvert() const { return fillInvert; }
    void SetFillInvert(bool invert) { fillInvert = invert; }

    // Opacity on top of the colour's own; held within 0..1 like the fill.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);

private:
    float fillAmount_ = 1.0f;
    float alpha_ = 1.0f;
};

}  // namespace silkline
