/*
 * Takes the smaller axis ratio: 1080 by 960 pixels against 1080 by 1920 units gives 0.5, not 1.
 */
#include "platform/ui/ScreenCanvas.h"

#include <algorithm>

namespace silkline {

float ScreenCanvas::ScaleFor(int pixelWidth, int pixelHeight) const {
    const float w = std::max(referenceWidth, 1.0f);
    const float h = std::max(referenceHeight, 1.0f);
    return std::max(
        0.0f, std::min(static_cast<float>(pixelWidth) / w, static_cast<float>(pixelHeight) / h));
}

}  // namespace silkline
