/*
 * Sorts the keys once on construction, so that Evaluate can find the two keys around a time by
 * binary search and blend them channel by channel.
 */
#include "platform/render/ColourGradient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/MathUtil.h"

namespace silkline {

ColourGradient::ColourGradient(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep their given order.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

ColourGradient ColourGradient::Between(const Colour& from, const Colour& to) {
    return ColourGradient({{0.0f, from}, {1.0f, to}});
}

Colour ColourGradient::Evaluate(float time) const {
    if (keys_.empty()) return Colour::White();
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().colour;
    if (time >= keys_.back().time) return keys_.back().colour;
    // Time lies strictly inside the range here, so both neighbours exist. With keys at 0 and 0.5,
    // time 0.125 gives t = 0.25.
    auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return {Lerp(a.colour.r, b.colour.r, t), Lerp(a.colour.g, b.colour.g, t),
            Lerp(a.colour.b, b.colour.b, t), Lerp(a.colour.a, b.colour.a, t)};
}

}  // namespace silkline
