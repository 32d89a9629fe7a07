#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Trackable.h"

namespace silkline {

// Interleaved 16-bit PCM. Shared between a clip and the voices that play it, so that a voice
// outlives nothing it needs.
struct PcmData {
    int sampleRate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;

    double Length() const {
        if (sampleRate <= 0 || channels <= 0) return 0.0;
        return static_cast<double>(samples.size() / static_cast<size_t>(channels)) / sampleRate;
    }
};

// A named piece of sound. Designer fields refer to clips through Ref<AudioClip>; whoever loads
// or makes a clip owns it.
class AudioClip : public Trackable {
public:
    AudioClip(std::string name, std::shared_ptr<const PcmData> data)
        : name_(std::move(name)), data_(std::move(data)) {}

    // A clip of silence of the given length: tests need clips of known length, not of sound.
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds,
                                             int sampleRate = 8000);

    const std::string& Name() const { return name_; }
    double Length() const { return data_ ? data_->Length() : 0.0; }
    const std::shared_ptr<const PcmData>& Data() const { return data_; }

private:
    std::string name_;
    std::shared_ptr<const PcmData> data_;
};

}  // namespace silkline
