/*
 * Turns a component's calls into voices on the current AudioOutput backend. The source holds only
 * settings and voice ids, with 0 meaning no main voice, and asks for the backend anew whenever it
 * needs it. Settings are stored first and then pushed to live voices, while a new clip is heard
 * only from the next Play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace silkline {

// Voice ids are not copied: a copy sharing them could stop or change the sounds of the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), settings_(other.settings_) {}

void AudioSource::SetLoop(bool loop) {
    settings_.loop = loop;
    if (mainVoice_) AudioOutput::Current().Backend().Update(mainVoice_, CurrentSettings());
}

void AudioSource::SetMute(bool mute) {
    settings_.mute = mute;
    PushSettings();
}

void AudioSource::SetPitch(float pitch) {
    settings_.pitch = pitch;
    PushSettings();
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = std::clamp(volume, 0.0f, 1.0f);
    PushSettings();
}

void AudioSource::SetSpatial(bool spatial) {
    settings_.spatial = spatial;
    PushSettings();
}

VoiceSettings AudioSource::CurrentSettings() const {
    VoiceSettings settings = settings_;
    // Sampled at each start or push; the position inside settings_ itself is never filled in.
    settings.position = Object().Position();
    return settings;
}

void AudioSource::PushSettings() {
    AudioBackend& backend = AudioOutput::Current().Backend();
    VoiceSettings settings = CurrentSettings();
    if (mainVoice_) backend.Update(mainVoice_, settings);
    // One-shots never loop, whatever the source does.
    settings.loop = false;
    std::erase_if(oneShots_, [&](VoiceId voice) { return !backend.IsPlaying(voice); });
    for (VoiceId voice : oneShots_)
        backend.Update(voice, settings);
}

void AudioSource::Play() {
    AudioBackend& backend = AudioOutput::Current().Backend();
    if (mainVoice_) backend.Stop(mainVoice_);
    // Cleared before the early returns below, so that a source that can't play keeps no id of a
    // stopped voice.
    mainVoice_ = 0;
    AudioClip* clip = clip_.Get();
    if (!clip) {
        Log::Warning("AudioSource on '" + Object().Name() + "' has no clip to play");
        return;
    }
    if (!IsActiveAndEnabled()) return;
    mainVoice_ = backend.Start(clip->Data(), clip->Name(), Object().Name(), CurrentSettings());
}

void AudioSource::Stop() {
    if (mainVoice_) AudioOutput::Current().Backend().Stop(mainVoice_);
    mainVoice_ = 0;
}

void AudioSource::PlayOnce(const Ref<AudioClip>& clip, float volumeScale) {
    AudioClip* played = clip.Get();
    if (!played || !IsActiveAndEnabled()) return;
    AudioBackend& backend = AudioOutput::Current().Backend();
    // Ended one-shots are dropped at each start, or the list would grow with every sound.
    std::erase_if(oneShots_, [&](VoiceId voice) { return !backend.IsPlaying(voice); });
    VoiceSettings settings = CurrentSettings();
    settings.loop = false;
    // Volume 0.5 with a scale of 3 gives 1.5, held to 1.
    settings.volume = std::clamp(settings.volume * volumeScale, 0.0f, 1.0f);
    oneShots_.push_back(backend.Start(played->Data(), played->Name(), Object().Name(), settings));
}

bool AudioSource::IsPlaying() const {
    return mainVoice_ && AudioOutput::Current().Backend().IsPlaying(mainVoice_);
}

// Forgets the ids as it stops them, so a second run, as when a disabled source is destroyed, finds
// nothing to do.
void AudioSource::StopEverything() {
    AudioBackend& backend = AudioOutput::Current().Backend();
    if (mainVoice_) backend.Stop(mainVoice_);
    mainVoice_ = 0;
    for (VoiceId voice : oneShots_)
        backend.Stop(voice);
    oneShots_.clear();
}

void AudioSource::OnDisabled() {
    StopEverything();
}

void AudioSource::OnDestroyed() {
    StopEverything();
}

}  // namespace silkline
