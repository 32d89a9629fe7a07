#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace silkline {

class Runtime;

// Named input axes, each between -1 and 1. Several sources feed them at once (the on-screen
// touch pad, the keys in the window); an axis reads the sum of what its sources give it, held
// within -1 and 1. A source keeps its value until it changes it or closes, so it does not matter
// in which order feeders and readers run within a frame.
class InputAxes {
public:
    static constexpr std::string_view kHorizontal = "Horizontal";
    static constexpr std::string_view kVertical = "Vertical";

    using SourceId = uint32_t;

    static InputAxes& Current();
    static InputAxes& Of(Runtime& runtime);

    // The axis, or 0 for an axis no source feeds.
    float Axis(std::string_view name) const;

    SourceId OpenSource();
    // A value outside -1..1 is held within it; NaN counts as 0. Unknown sources are ignored.
    void SetValue(SourceId source, std::string_view axis, float value);
    // Takes back everything the source gave.
    void CloseSource(SourceId source);

private:
    SourceId nextSource_ = 1;
    std::map<SourceId, std::map<std::string, float, std::less<>>> sources_;
};

}  // namespace silkline
