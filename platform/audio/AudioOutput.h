#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace silkline {

class SilentAudioBackend;

// The runtime's audio service: the backend that audio sources play through. It starts silent;
// hosts open the sound device (OpenDevice).
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();

    // The output of the current runtime.
    static AudioOutput& Current();

    AudioBackend& Backend() { return *backend_; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Plays through the sound device (the named one, or the system's default). Without one the
    // output stays as it is (silent, unless a backend was installed) and says so in one
    // information line. Returns whether a device opened.
    bool OpenDevice(const std::string& deviceName = {});
    // The silent backend when it is the one installed, else nullptr.
    SilentAudioBackend* Silent() const;

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace silkline
