#include "platform/ui/KeyframeCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace silkline {

namespace {

bool EarlierKey(const KeyframeCurve::Key& a, const KeyframeCurve::Key& b) {
    return a.time < b.time;
}

}  // namespace

KeyframeCurve::KeyframeCurve() : KeyframeCurve(Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

KeyframeCurve::KeyframeCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Stable, so that keys at the same time keep the order in which the designer gave them.
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

KeyframeCurve KeyframeCurve::Linear(float startTime, float startValue, float endTime,
                                    float endValue) {
    float span = endTime - startTime;
    float slope = span == 0.0f ? 0.0f : (endValue - startValue) / span;
    return KeyframeCurve(
        {{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

KeyframeCurve KeyframeCurve::EaseInOut(float startTime, float startValue, float endTime,
                                       float endValue) {
    return KeyframeCurve({{startTime, startValue, 0.0f, 0.0f}, {endTime, endValue, 0.0f, 0.0f}});
}

void KeyframeCurve::AddKey(const Key& key) {
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey), key);
}

float KeyframeCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // The first key after `time`; the one before it starts the segment.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), Key{time, 0.0f, 0.0f, 0.0f}, EarlierKey);
    const Key& a = *(next - 1);
    const Key& b = *next;
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time; the spline runs on the segment's 0..1, hence the span.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace silkline
