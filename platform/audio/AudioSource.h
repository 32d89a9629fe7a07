#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace silkline {

// A component that plays clips: one main voice (Play/Stop, optionally looping) and any number of
// overlapping one-shots (PlayOnce). Settings changes reach the voices that are playing.
// Disabling or destroying the source silences it.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const Ref<AudioClip>& Clip() const { return clip_; }
    void SetClip(Ref<AudioClip> clip) { clip_ = std::move(clip); }
    bool Loop() const { return settings_.loop; }
    void SetLoop(bool loop);
    bool Mute() const { return settings_.mute; }
    void SetMute(bool mute);
    float Pitch() const { return settings_.pitch; }
    void SetPitch(float pitch);
    float Volume() const { return settings_.volume; }
    // Held within 0..1.
    void SetVolume(float volume);
    // 3D sources are heard from their object's position; 2D ones straight to the listener.
    bool Spatial() const { return settings_.spatial; }
    void SetSpatial(bool spatial);

    // Starts the clip from its beginning on the main voice, replacing what it played.
    void Play();
    void Stop();
    // Plays a clip once over whatever the source plays; `volumeScale` multiplies the volume.
    void PlayOnce(const Ref<AudioClip>& clip, float volumeScale = 1.0f);
    // Whether the main voice is playing.
    bool IsPlaying() const;
    // The backend's voice of the main channel (0 when it never played), for tests and tools.
    VoiceId MainVoice() const { return mainVoice_; }

protected:
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    VoiceSettings CurrentSettings() const;
    void PushSettings();
    void StopEverything();

    Ref<AudioClip> clip_;
    VoiceSettings settings_;
    VoiceId mainVoice_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace silkline
