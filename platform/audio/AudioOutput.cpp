/*
 * Holds the backend that voices are started on and replaces it as a whole, from a silent one at
 * construction to whatever is installed later.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace silkline {

AudioOutput::AudioOutput() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioOutput::~AudioOutput() = default;

AudioOutput& AudioOutput::Current() {
    return Runtime::Current().Service<AudioOutput>();
}

// Backend() dereferences the pointer unchecked, so null must not be passed.
void AudioOutput::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

bool AudioOutput::OpenDevice(const std::string& deviceName) {
    std::unique_ptr<OpenAlBackend> device = OpenAlBackend::OpenDevice(deviceName);
    if (!device) {
        Log::Info(deviceName.empty()
                      ? std::string("No sound device: playing without sound")
                      : "Sound device '" + deviceName + "' not available: playing without sound");
        return false;
    }
    // Swapped only once the device has opened, so a failed attempt leaves current voices playing.
    backend_ = std::move(device);
    return true;
}

SilentAudioBackend* AudioOutput::Silent() const {
    return dynamic_cast<SilentAudioBackend*>(backend_.get());
}

}  // namespace silkline
