/*
 * Keeps one table of axis values per source and adds them up when an axis is read. A feeder opens
 * a source, sets values under its id and closes it. Ids start at 1, so 0 can stand for no source.
 */
#include "platform/input/InputAxes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"

namespace silkline {

InputAxes& InputAxes::Current() {
    return Of(Runtime::Current());
}

InputAxes& InputAxes::Of(Runtime& runtime) {
    return runtime.Service<InputAxes>();
}

float InputAxes::Axis(std::string_view name) const {
    float sum = 0.0f;
    for (const auto& [id, axes] : sources_) {
        auto it = axes.find(name);
        if (it != axes.end()) sum += it->second;
    }
    // Held in range after the sum, so source order has no effect: 1, 1 and -0.5 give 1.
    return std::clamp(sum, -1.0f, 1.0f);
}

InputAxes::SourceId InputAxes::OpenSource() {
    SourceId id = nextSource_++;
    sources_[id];
    return id;
}

void InputAxes::SetValue(SourceId source, std::string_view axis, float value) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    // Clamping lets NaN through, and one NaN would spoil the whole sum.
    if (std::isnan(value)) value = 0.0f;
    auto& axes = it->second;
    auto entry = axes.find(axis);
    if (entry == axes.end()) entry = axes.emplace(std::string(axis), 0.0f).first;
    entry->second = std::clamp(value, -1.0f, 1.0f);
}

void InputAxes::CloseSource(SourceId source) {
    sources_.erase(source);
}

}  // namespace silkline
