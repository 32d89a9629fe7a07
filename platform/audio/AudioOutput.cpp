#include "platform/audio/AudioOutput.h"

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Runtime.h"

namespace silkline {

AudioOutput::AudioOutput() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioOutput::~AudioOutput() = default;

AudioOutput& AudioOutput::Current() {
    return Runtime::Current().Service<AudioOutput>();
}

void AudioOutput::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

SilentAudioBackend* AudioOutput::Silent() const {
    return dynamic_cast<SilentAudioBackend*>(backend_.get());
}

}  // namespace silkline
