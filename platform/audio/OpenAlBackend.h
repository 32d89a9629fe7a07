#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace silkline {

// Real sound through OpenAL Soft: one context on one device, one OpenAL source per voice, one
// buffer per piece of PCM (shared by every voice that plays it). Every call belongs on the frame
// thread; OpenAL mixes on a thread of its own.
class OpenAlBackend : public AudioBackend {
public:
    // The named output device, or the system's default one when the name is empty; nullptr
    // when it cannot be opened (no sound card, no such device). Opening logs nothing: the
    // caller decides what to tell the player.
    static std::unique_ptr<OpenAlBackend> OpenDevice(const std::string& deviceName = {});
    // A device that mixes into memory instead of a sound card (ALC_SOFT_loopback), for tests
    // that measure what comes out; nullptr when the library lacks the extension. `channels` is
    // 1 or 2.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, int channels = 2);

    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    VoiceId Start(const std::shared_ptr<const PcmData>& pcm, std::string_view clipName,
                  std::string_view sourceName, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;

    const std::string& DeviceName() const { return deviceName_; }
    bool IsLoopback() const { return loopback_; }
    int OutputSampleRate() const { return outputRate_; }
    int OutputChannels() const { return outputChannels_; }
    // Mixes the next `frames` frames of a loopback device, interleaved; empty for a real one.
    std::vector<int16_t> Render(int frames);

    // How often each clip was started: a real device keeps no record of what it played, and
    // the demo reports the sounds by this.
    const std::map<std::string, int, std::less<>>& StartCounts() const { return startCounts_; }
    // OpenAL voices alive now (finished ones are reclaimed when the next voice starts).
    size_t VoiceCount() const { return voices_.size(); }

private:
    struct Device;
    struct Voice {
        uint32_t source = 0;
        const PcmData* pcm = nullptr;
    };
    struct Buffer {
        std::shared_ptr<const PcmData> pcm;
        uint32_t id = 0;
        int voices = 0;
    };

    explicit OpenAlBackend(std::unique_ptr<Device> device);
    void MakeCurrent() const;
    uint32_t BufferFor(const std::shared_ptr<const PcmData>& pcm);
    void ReclaimFinished();
    void Release(std::map<VoiceId, Voice>::iterator voice);
    void Apply(uint32_t source, const VoiceSettings& settings) const;

    std::unique_ptr<Device> device_;
    std::string deviceName_;
    bool loopback_ = false;
    int outputRate_ = 0;
    int outputChannels_ = 2;
    std::map<VoiceId, Voice> voices_;
    std::map<const PcmData*, Buffer> buffers_;
    std::map<std::string, int, std::less<>> startCounts_;
    VoiceId nextVoice_ = 1;
    bool warnedNoSource_ = false;
};

}  // namespace silkline
