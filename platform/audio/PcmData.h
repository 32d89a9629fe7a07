#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace silkline {

// Interleaved 16-bit PCM. Shared between a clip and the voices that play it, so that a voice
// outlives nothing it needs.
struct PcmData {
    int sampleRate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;

    size_t FrameCount() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double Length() const {
        if (sampleRate <= 0 || channels <= 0) return 0.0;
        return static_cast<double>(FrameCount()) / sampleRate;
    }
};

}  // namespace silkline
