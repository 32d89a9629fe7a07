/*
 * Puts every play request through a name check and then hands it to a short-lived child object,
 * the main loop channel or a named loop object. The library behind that check is filled in
 * OnCreated, so a request made earlier finds no clip. A delayed loop is parked in three fields,
 * counted down by OnFrame in game time and then sent through PlayLoopSound again with delay 0.
 * Named loops stay in a map under their postfix, which is the key to stopping them.
 */
#include "game/presentation/SoundPlayer.h"

#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/resources/ResourceLibrary.h"

namespace silkline {

namespace {

constexpr const char* kSoundsPath = "Sounds";

}  // namespace

void SoundPlayer::OnCreated() {
    Instance = Ref<SoundPlayer>(this);
    GetAllSounds();
}

void SoundPlayer::GetAllSounds() {
    std::vector<Ref<Asset>> assets = ResourceLibrary::Current().LoadAll(kSoundsPath);
    if (assets.empty()) {
        if (!noSoundsSaid) Log::Warning("Can't find sounds in dir _assets/Resources/Sounds_!");
        noSoundsSaid = true;
        return;
    }
    for (const Ref<Asset>& asset : assets) {
        Ref<AudioClip> clip = asset.As<AudioClip>();
        // Assets of other kinds in the folder convert to an empty reference and are left out,
        // without ending the loading of the rest.
        if (!clip) {
            Log::Warning("Skipped asset '" + Log::Escape(asset->Name()) +
                         "' in dir _assets/Resources/Sounds_: it is not an audioclip");
            continue;
        }
        // emplace leaves an existing entry alone, so of two clips with one name the first loaded
        // stays and the second is only reported.
        if (!sounds.emplace(clip->Name(), clip).second) {
            Log::Warning("Skipped second audioclip with name : " + Log::Escape(clip->Name()) +
                         " in dir _assets/Resources/Sounds_");
        }
    }
}

bool SoundPlayer::IsPlayable(const Ref<AudioClip>& clip) const {
    if (!clip) {
        if (!noClipSaid) Log::Warning("Audioclip not attached to script");
        noClipSaid = true;
        return false;
    }
    // The match is by name, not by clip object: another clip that bears a known name passes.
    if (!sounds.contains(clip->Name())) {
        Log::Warning("Can't find audioclip with name : " + Log::Escape(clip->Name()));
        return false;
    }
    return true;
}

void SoundPlayer::PlaySound(const Ref<AudioClip>& clip) {
    if (!IsPlayable(clip)) return;
    CreateOneShotObject(clip, clip->Name());
}

// Each shot gets an object of its own, so overlapping shots of the same clip do not cut each other
// off. The postfix only names the object.
void SoundPlayer::CreateOneShotObject(const Ref<AudioClip>& clip, const std::string& postfix) {
    SceneObject& object = GetRuntime().CreateObject("OneShotObject_" + postfix, &Object());
    AudioSource& source = object.Add<AudioSource>();
    source.SetClip(clip);
    source.Play();
    // The object is given the clip's length to live, so nothing has to keep track of it.
    GetRuntime().Destroy(object, static_cast<float>(clip->Length()));
}

void SoundPlayer::PlayLoopSound(const Ref<AudioClip>& clip, float delay,
                                const std::string& postfix) {
    // Passing this check also guarantees that sounds.at below finds the name.
    if (!IsPlayable(clip)) return;
    if (delay != 0.0f) {
        // Always the main channel, whatever the postfix; a new arming replaces the last one.
        delayedLoopClip = clip;
        delayedLoopPlay = delay;
        canStop = true;
        return;
    }
    // Loops play the library's clip of that name, not necessarily the one passed in.
    const Ref<AudioClip>& libraryClip = sounds.at(clip->Name());
    if (!postfix.empty()) {
        CreateLoopObject(libraryClip, postfix);
        return;
    }
    AudioSource* channel = loopSoundSource.Get();
    // Without a main channel in the scene there is nothing to start; the caller goes on.
    if (!channel || channel->IsPlaying()) return;
    channel->SetClip(libraryClip);
    channel->SetLoop(true);
    channel->Play();
}

void SoundPlayer::CreateLoopObject(const Ref<AudioClip>& clip, const std::string& postfix) {
    auto running = loopObjectsList.find(postfix);
    if (running != loopObjectsList.end()) {
        // A second start under a postfix that is playing keeps the running loop: replacing the
        // entry would leave the first loop object playing with nothing left to stop it.
        if (running->second) return;
        // The emplace at the end would not overwrite a stale entry, so the entry has to go first.
        loopObjectsList.erase(running);  // its object was destroyed from outside
    }
    SceneObject& object = GetRuntime().CreateObject("LoopSoundObject_" + postfix, &Object());
    AudioSource& source = object.Add<AudioSource>();
    source.SetClip(clip);
    source.SetLoop(true);
    source.Play();
    loopObjectsList.emplace(postfix, Ref<SceneObject>(object));
}

void SoundPlayer::OnFrame() {
    if (!(delayedLoopPlay > 0.0f) || !canStop) return;
    delayedLoopPlay -= FrameTime::Delta();
    // A delay of 0.5 with frames of 0.2 leaves 0.3, then 0.1, then -0.1, so the loop starts on the
    // third frame. The countdown is set to 0 before the call, which keeps later frames from
    // starting it again.
    if (delayedLoopPlay <= 0.0f) {
        delayedLoopPlay = 0.0f;
        PlayLoopSound(delayedLoopClip, 0.0f, "");
    }
}

// An empty postfix stops the main channel and also cancels a delayed start still waiting for it. A
// named postfix touches neither, and one that is not in the map does nothing.
void SoundPlayer::StopLoopSound(const std::string& postfix) {
    if (postfix.empty()) {
        if (AudioSource* channel = loopSoundSource.Get()) {
            channel->Stop();
            channel->SetLoop(false);
            channel->SetClip(nullptr);
        }
        if (canStop) StopDelayedSound();
        return;
    }
    auto it = loopObjectsList.find(postfix);
    if (it == loopObjectsList.end()) return;
    if (SceneObject* object = it->second.Get()) {
        // Silent at once, not only when the object goes at the end of the frame.
        if (AudioSource* source = object->Find<AudioSource>()) source->Stop();
        GetRuntime().Destroy(*object);
    }
    // With the entry gone, the postfix is free for a new loop at once, even before the old object
    // is destroyed.
    loopObjectsList.erase(it);
}

void SoundPlayer::StopDelayedSound() {
    delayedLoopClip.Reset();
    canStop = false;
    delayedLoopPlay = 0.0f;
}

// Reaches just the listed sources; those made for one-shots and named loops are not added to the
// list.
void SoundPlayer::MuteSounds(bool flag) {
    for (const Ref<AudioSource>& source : sources) {
        if (AudioSource* target = source.Get()) target->SetMute(flag);
    }
}

void SoundPlayer::SetLoopPitch(float value) {
    if (AudioSource* channel = loopSoundSource.Get()) channel->SetPitch(value);
}

// Unlike the pitch, the volume also goes to the named loops running now. It is not stored, so a
// loop created later does not take it over.
void SoundPlayer::SetLoopVolume(float value) {
    if (AudioSource* channel = loopSoundSource.Get()) channel->SetVolume(value);
    for (const auto& [postfix, object] : loopObjectsList) {
        if (!object) continue;
        if (AudioSource* source = object->Find<AudioSource>()) source->SetVolume(value);
    }
}

}  // namespace silkline
