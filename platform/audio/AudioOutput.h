#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace silkline {

class SilentAudioBackend;

// The runtime's audio service: the backend that audio sources play through. It starts silent;
// hosts install a device backend.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();

    // The output of the current runtime.
    static AudioOutput& Current();

    AudioBackend& Backend() { return *backend_; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The silent backend when it is the one installed, else nullptr.
    SilentAudioBackend* Silent() const;

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace silkline
