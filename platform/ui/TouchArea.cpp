/*
 * Compares the offset from the box's centre with half its size; z plays no part.
 */
#include "platform/ui/TouchArea.h"

#include <cmath>

namespace silkline {

bool TouchArea::ContainsLocalPoint(const Vector3& point) const {
    return std::abs(point.x - centre.x) <= width * 0.5f &&
           std::abs(point.y - centre.y) <= height * 0.5f;
}

}  // namespace silkline
