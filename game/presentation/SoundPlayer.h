#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"

namespace silkline {

// The one way the mini-games play sound effects: one-shots on short-lived child objects, the
// main loop channel (postfix ""), and named loops on child objects of their own. It plays only
// clips whose names are in its library, which it builds once from the resource folder "Sounds".
class SoundPlayer : public Component {
public:
    static inline Static<Ref<SoundPlayer>> Instance;

    // The main loop channel.
    Ref<AudioSource> loopSoundSource;
    // What MuteSounds mutes and unmutes.
    std::vector<Ref<AudioSource>> sources;
    // The designer may set it; one-shots get sources of their own instead.
    Ref<AudioSource> oneShotSoundsSource;

    void PlaySound(const Ref<AudioClip>& clip);
    void PlayLoopSound(const Ref<AudioClip>& clip, float delay, const std::string& postfix);
    void StopLoopSound(const std::string& postfix);
    void MuteSounds(bool flag);
    void SetLoopPitch(float value);
    void SetLoopVolume(float value);

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void GetAllSounds();
    void CreateOneShotObject(const Ref<AudioClip>& clip, const std::string& postfix);
    void CreateLoopObject(const Ref<AudioClip>& clip, const std::string& postfix);
    void StopDelayedSound();
    // The warnings shared by every play request; false when the clip may not play.
    bool IsPlayable(const Ref<AudioClip>& clip) const;

    // Each warning that would come again and again, with every new player of a new scene or at
    // every shot, is said once a game: an empty folder, and a play request without a clip.
    static inline Static<bool> noSoundsSaid;
    static inline Static<bool> noClipSaid;

    std::map<std::string, Ref<AudioClip>> sounds;
    std::map<std::string, Ref<SceneObject>> loopObjectsList;
    Ref<AudioClip> delayedLoopClip;
    float delayedLoopPlay = 0.0f;
    bool canStop = false;
};

}  // namespace silkline
