#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace silkline {

// Plays nothing but keeps time exactly: a voice ends its clip's length (divided by its pitch)
// after it started, and a looping voice plays until it is stopped. Every start is recorded, so
// tests can ask what played, where, when, how loud and at what pitch.
class SilentAudioBackend : public AudioBackend {
public:
    struct Play {
        VoiceId voice = 0;
        std::string clip;
        std::string source;
        double startedAt = 0.0;  // seconds on the time source
        VoiceSettings settings;  // as started
    };

    // `now` reads the clock that voices keep time by; by default the current runtime's
    // unscaled time.
    explicit SilentAudioBackend(std::function<double()> now = {});

    VoiceId Start(const std::shared_ptr<const PcmData>& pcm, std::string_view clipName,
                  std::string_view sourceName, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;

    const std::vector<Play>& Plays() const { return plays_; }
    // Names of the clips started, in order.
    std::vector<std::string> PlayedClips() const;
    // The settings a voice has now (after updates); nullptr for unknown voices.
    const VoiceSettings* CurrentSettings(VoiceId voice) const;
    size_t PlayingCount() const;
    void ClearRecord() { plays_.clear(); }

private:
    struct Voice {
        double startedAt = 0.0;
        double length = 0.0;
        bool stopped = false;
        VoiceSettings settings;
    };

    std::function<double()> now_;
    std::map<VoiceId, Voice> voices_;
    std::vector<Play> plays_;
    VoiceId nextVoice_ = 1;
};

}  // namespace silkline
