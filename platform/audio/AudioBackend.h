#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Vector3.h"

namespace silkline {

struct PcmData;

using VoiceId = uint64_t;

// How one voice sounds; audio sources push these whenever a setting changes.
struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    // Positional voices are placed at `position`; others play straight to the listener.
    bool spatial = false;
    Vector3 position;
};

// Where sound goes: a real device, or nowhere (with a record of what played). Voices play in
// real time, whatever the game's time scale.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a voice at once. `clipName` and `sourceName` are for records and logs.
    virtual VoiceId Start(const std::shared_ptr<const PcmData>& pcm, std::string_view clipName,
                          std::string_view sourceName, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
};

}  // namespace silkline
