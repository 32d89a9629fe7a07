/*
 * Plays voices as OpenAL sources and uploads each piece of PCM once, into a buffer its voices
 * share. Start reclaims finished voices, finds or makes the buffer, then configures and plays a
 * new source. Two maps carry the state: voices by id, and buffers by PCM address with a count of
 * the voices using them, which Start raises and Release lowers. OpenAL calls act on the current
 * context, so public calls that touch sources make their own context current first.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "platform/audio/PcmData.h"
#include "platform/core/Log.h"

namespace silkline {

namespace {

extern "C" {
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
// ALSA calls this through a C function pointer, so the signature has to match its handler type,
// varargs included.
static void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

// Without a sound card both OpenAL Soft and ALSA write a screenful of errors straight to standard
// error while a device is probed. The game reports a missing device in one line of its own, so
// both are quietened: OpenAL through its documented variable (unless the user set it), ALSA
// through its error handler while the probe runs.
void QuietenOpenAlLog() {
    static std::once_flag once;
    // The last argument forbids overwriting; once is enough because the environment belongs to the
    // whole process.
    std::call_once(once, [] { setenv("ALSOFT_LOGLEVEL", "0", 0); });
}

// A scope guard: ALSA is quiet from construction to the end of the scope. The library is looked up
// at run time, so where it or the symbol is absent the guard does nothing.
class QuietAlsa {
public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!library_) return;
        set_ = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (set_) set_(&IgnoreAlsaError);
    }
    ~QuietAlsa() {
        // Null brings back ALSA's default handler. This comes before dlclose, after which the
        // function may be unmapped.
        if (set_) set_(nullptr);
        if (library_) dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
    AlsaSetErrorHandler set_ = nullptr;
};

// Drops the sign and holds the result at 0.001 or more: -2 becomes 2 and 0 becomes 0.001. NaN and
// infinity also end at 0.001.
float SafePitch(float pitch) {
    // OpenAL refuses pitches of 0 and below; the silent backend keeps time by the same rule.
    float magnitude = std::fabs(pitch);
    return std::isfinite(magnitude) && magnitude > 1e-3f ? magnitude : 1e-3f;
}

}  // namespace

// Owns the device and its context. Either may still be null on destruction, which lets the open
// functions simply return when a step fails.
struct OpenAlBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    ~Device() {
        if (context) {
            // A context should not be current when destroyed, and a device can't be closed while
            // it has contexts, hence this order. Another backend's current context is left alone.
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(const std::string& deviceName) {
    QuietenOpenAlLog();
    auto device = std::make_unique<Device>();
    {
        QuietAlsa quiet;
        device->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    }
    if (!device->device) return nullptr;
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context) return nullptr;
    // The constructor is private, which rules out make_unique.
    auto backend = std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
    ALCint rate = 0;
    alcGetIntegerv(backend->device_->device, ALC_FREQUENCY, 1, &rate);
    backend->outputRate_ = rate;
    return backend;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, int channels) {
    QuietenOpenAlLog();
    // The null device asks about the library itself, as none is open yet. The entry points belong
    // to an extension and are fetched by name for the same reason.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return nullptr;
    // Any count but 1 means stereo, here and in outputChannels_ below; the two must agree, or
    // Render would size its buffer wrongly.
    const ALCint layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;

    auto device = std::make_unique<Device>();
    device->device = open(nullptr);
    if (!device->device) return nullptr;
    if (!supported(device->device, sampleRate, layout, ALC_SHORT_SOFT)) return nullptr;
    // Pairs of key and value, ended by 0. The short sample type matches the int16_t buffer that
    // Render passes.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 layout,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    device->context = alcCreateContext(device->device, attributes);
    if (!device->context) return nullptr;
    device->render = render;
    auto backend = std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
    backend->loopback_ = true;
    backend->outputRate_ = sampleRate;
    backend->outputChannels_ = channels == 1 ? 1 : 2;
    return backend;
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {
    if (const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER))
        deviceName_ = name;
    MakeCurrent();
}

// Sources go first, because OpenAL won't delete a buffer that a source still uses. Both need the
// context, which device_ destroys only after this body has run.
OpenAlBackend::~OpenAlBackend() {
    MakeCurrent();
    for (auto& [id, voice] : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    voices_.clear();
    for (auto& [key, buffer] : buffers_)
        alDeleteBuffers(1, &buffer.id);
    buffers_.clear();
}

void OpenAlBackend::MakeCurrent() const {
    // Tests may hold a loopback device next to a real one; calls go to whichever is current.
    if (alcGetCurrentContext() != device_->context) alcMakeContextCurrent(device_->context);
}

// Returns a fresh id even when nothing can sound. Such an id never enters voices_, so IsPlaying
// answers false and Stop and Update ignore it. The start is counted all the same.
VoiceId OpenAlBackend::Start(const std::shared_ptr<const PcmData>& pcm, std::string_view clipName,
                             std::string_view /*sourceName*/, const VoiceSettings& settings) {
    MakeCurrent();
    VoiceId id = nextVoice_++;
    auto count = startCounts_.find(clipName);
    if (count == startCounts_.end()) count = startCounts_.emplace(std::string(clipName), 0).first;
    ++count->second;

    // Done before a source is requested, so that ended voices give theirs back first.
    ReclaimFinished();
    if (!pcm || pcm->samples.empty()) return id;  // nothing to hear: a voice that has ended
    uint32_t buffer = BufferFor(pcm);
    if (!buffer) return id;

    ALuint source = 0;
    // Clears any older error, so that the check below reports on alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!warnedNoSource_) {
            Log::Warning("The sound device has no free voice left: some sounds are dropped");
            warnedNoSource_ = true;
        }
        return id;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, settings);
    alSourcePlay(source);
    // The raw pointer is the key into buffers_, whose entry keeps the PCM alive. The count raised
    // next is what Release takes back.
    voices_[id] = {source, pcm.get()};
    ++buffers_[pcm.get()].voices;
    return id;
}

void OpenAlBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    MakeCurrent();
    Release(it);
}

bool OpenAlBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    // A voice that ran out stays in voices_ until a later Start, so being in the map doesn't prove
    // it still plays.
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

void OpenAlBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    MakeCurrent();
    Apply(it->second.source, settings);
}

std::vector<int16_t> OpenAlBackend::Render(int frames) {
    if (!loopback_ || frames <= 0) return {};
    MakeCurrent();
    // One value per channel and frame: 100 stereo frames need 200.
    std::vector<int16_t> out(static_cast<size_t>(frames) * static_cast<size_t>(outputChannels_));
    device_->render(device_->device, out.data(), frames);
    return out;
}

void OpenAlBackend::Apply(uint32_t source, const VoiceSettings& settings) const {
    // Muting only zeroes the gain: the voice keeps advancing and, unmuted, is heard from where it
    // has got to. A NaN volume becomes 0 through fmax.
    alSourcef(source, AL_GAIN, settings.mute ? 0.0f : std::fmax(0.0f, settings.volume));
    alSourcef(source, AL_PITCH, SafePitch(settings.pitch));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    if (settings.spatial) {
        // OpenAL positions mono buffers only; stereo ones are heard unpanned whatever is set here.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, settings.position.x, settings.position.y,
                   settings.position.z);
    } else {
        // Straight to the listener: at the listener's own place, so neither panned nor faded.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

// Returns 0 on failure, which is never a real buffer's name. Failures are not cached, so a refused
// sound is tried again at its next start.
uint32_t OpenAlBackend::BufferFor(const std::shared_ptr<const PcmData>& pcm) {
    auto it = buffers_.find(pcm.get());
    if (it != buffers_.end()) return it->second.id;
    if (pcm->channels != 1 && pcm->channels != 2) {
        Log::Warning("Sound with " + std::to_string(pcm->channels) +
                     " channels can't be played: only mono and stereo are supported");
        return 0;
    }
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = pcm->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(id, format, pcm->samples.data(),
                 static_cast<ALsizei>(pcm->samples.size() * sizeof(int16_t)), pcm->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        Log::Warning("The sound device refused a sound of " + std::to_string(pcm->sampleRate) +
                     " Hz");
        return 0;
    }
    // OpenAL has copied the samples; the PCM is held so that its address, the key, can't be reused
    // by other sound data while this entry exists.
    buffers_[pcm.get()] = {pcm, id, 0};
    return id;
}

void OpenAlBackend::ReclaimFinished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        // Taken first, because Release erases the element that `it` points to.
        auto next = std::next(it);
        if (state == AL_STOPPED) Release(it);
        it = next;
    }
    // A buffer whose clip is gone (only this cache still holds its PCM) and that no voice plays
    // is freed, so that a long session does not collect the sounds of every scene it saw.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // PCM that is just being started is also held by the caller, so its count is at least 2
        // and its buffer stays.
        if (it->second.voices == 0 && it->second.pcm.use_count() == 1) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Expects the context to be current and leaves the iterator invalid. The source is deleted before
// the count drops, so a buffer at zero has no source attached.
void OpenAlBackend::Release(std::map<VoiceId, Voice>::iterator voice) {
    alSourceStop(voice->second.source);
    alDeleteSources(1, &voice->second.source);
    auto buffer = buffers_.find(voice->second.pcm);
    if (buffer != buffers_.end()) --buffer->second.voices;
    voices_.erase(voice);
}

}  // namespace silkline
