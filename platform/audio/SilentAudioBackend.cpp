/*
 * Simulates playback by arithmetic on a clock: nothing advances between calls, and IsPlaying works
 * out from start time, length and pitch whether a voice has ended. Current settings live in
 * voices_, settings as started in plays_, so updates leave the record as it was and clearing it
 * ends no voice.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Runtime.h"

namespace silkline {

SilentAudioBackend::SilentAudioBackend(std::function<double()> now) : now_(std::move(now)) {
    // The runtime is looked up at each reading, not once at construction.
    if (!now_) now_ = [] { return Runtime::Current().UnscaledElapsed(); };
}

VoiceId SilentAudioBackend::Start(const std::shared_ptr<const PcmData>& pcm,
                                  std::string_view clipName, std::string_view sourceName,
                                  const VoiceSettings& settings) {
    VoiceId id = nextVoice_++;
    Voice voice;
    voice.startedAt = now_();
    // Without PCM the length is 0, so the voice has ended at once unless it loops.
    voice.length = pcm ? pcm->Length() : 0.0;
    voice.settings = settings;
    voices_[id] = voice;
    plays_.push_back(
        {id, std::string(clipName), std::string(sourceName), voice.startedAt, settings});
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    // Marked, not erased, so that CurrentSettings still answers for it.
    if (it != voices_.end()) it->second.stopped = true;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) return false;
    const Voice& v = it->second;
    if (v.settings.loop) return true;
    // A faster pitch ends the clip sooner, as on a real device.
    float pitch = std::fabs(v.settings.pitch) > 1e-3f ? std::fabs(v.settings.pitch) : 1e-3f;
    // A 2 s clip started at 10 with pitch 2 ends at 11. The tiny margin keeps rounding from
    // prolonging a voice whose end has been reached.
    return now_() < v.startedAt + v.length / pitch - 1e-9;
}

void SilentAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.settings = settings;
}

std::vector<std::string> SilentAudioBackend::PlayedClips() const {
    std::vector<std::string> clips;
    for (const Play& play : plays_)
        clips.push_back(play.clip);
    return clips;
}

const VoiceSettings* SilentAudioBackend::CurrentSettings(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.settings;
}

size_t SilentAudioBackend::PlayingCount() const {
    size_t count = 0;
    for (const auto& [id, voice] : voices_)
        count += IsPlaying(id) ? 1 : 0;
    return count;
}

}  // namespace silkline
