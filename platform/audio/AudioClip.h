#pragma once

#include <memory>
#include <string>

#include "platform/audio/PcmData.h"
#include "platform/core/Asset.h"

namespace silkline {

// A named piece of sound. Designer fields refer to clips through Ref<AudioClip>; whoever loads
// or makes a clip owns it (the resource library owns those it loaded).
class AudioClip : public Asset {
public:
    AudioClip(std::string name, std::shared_ptr<const PcmData> data)
        : Asset(std::move(name)), data_(std::move(data)) {}

    // A clip of silence of the given length: tests need clips of known length, not of sound.
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds,
                                             int sampleRate = 8000);

    double Length() const { return data_ ? data_->Length() : 0.0; }
    const std::shared_ptr<const PcmData>& Data() const { return data_; }

private:
    std::shared_ptr<const PcmData> data_;
};

}  // namespace silkline
