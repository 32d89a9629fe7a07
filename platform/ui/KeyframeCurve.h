#pragma once

#include <vector>

namespace silkline {

// A function of time drawn by keys: each key has a time, a value and the slopes with which the
// curve arrives at it and leaves it; between two keys the curve is the cubic Hermite spline
// through them. Tweens map their progress through one, and designers read phase times off its
// keys.
class KeyframeCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        // Slopes (value per unit of time) on arrival and departure. An infinite slope makes a
        // step: the curve holds the earlier key's value up to the next key.
        float inTangent = 0.0f;
        float outTangent = 0.0f;

        bool operator==(const Key&) const = default;
    };

    // A straight line from (0, 0) to (1, 1), so that a tween without a curve of its own runs at
    // constant speed.
    KeyframeCurve();
    // The keys in any order; they are kept sorted by time.
    explicit KeyframeCurve(std::vector<Key> keys);

    static KeyframeCurve Linear(float startTime, float startValue, float endTime, float endValue);
    // Flat at both ends: starts and stops gently.
    static KeyframeCurve EaseInOut(float startTime, float startValue, float endTime,
                                   float endValue);

    const std::vector<Key>& Keys() const { return keys_; }
    void AddKey(const Key& key);

    // The value at `time`; before the first key and after the last the curve holds their
    // values. A curve without keys is 0 everywhere.
    float Evaluate(float time) const;

private:
    std::vector<Key> keys_;
};

}  // namespace silkline
