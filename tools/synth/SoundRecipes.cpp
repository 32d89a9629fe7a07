#include "tools/synth/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/synth/NoiseSource.h"
#include "tools/synth/StateVariableFilter.h"
#include "tools/synth/SynthBlocks.h"

namespace silkline {

namespace {

using synth::FadeTail;
using synth::FoldIntoLoop;
using synth::Glide;
using synth::Hit;
using synth::kRate;
using synth::kTwoPi;
using synth::Recipe;
using synth::Samples;
using synth::Signal;

// The web leaving the shooter: a breathy "thwip" (noise through a band-pass that sweeps down
// fast) over a falling whistle, with a click at the start.
Signal WebShot() {
    const float length = 0.32f;
    Signal s(Samples(length));
    NoiseSource noise(0x5eb5107ull);
    StateVariableFilter sweep(kRate);
    StateVariableFilter click(kRate);
    click.Tune(3000.0f, 0.7f);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        sweep.Tune(Glide(t, 5200.0f, 650.0f, 0.22f), 3.5f);
        float breath = sweep.Process(noise.White()).band * Hit(t, 0.004f, 0.075f);
        phase += kTwoPi * Glide(t, 2100.0f, 380.0f, 0.12f) / kRate;
        float whistle = std::sin(phase) * 0.35f * Hit(t, 0.002f, 0.045f);
        float snap = click.Process(noise.White()).high * Hit(t, 0.0005f, 0.004f);
        s[i] = 1.6f * breath + whistle + 0.6f * snap;
    }
    FadeTail(s, 0.02f);
    return s;
}

// The web landing on the screen: a soft low thump, a wet splat of low-passed noise, and the
// sticky strands settling as a thinning crackle with a slight wobble.
Signal WebScreen() {
    const float length = 0.55f;
    Signal s(Samples(length));
    NoiseSource noise(0x5c4ee9ull);
    StateVariableFilter splat(kRate);
    StateVariableFilter strands(kRate);
    strands.Tune(2600.0f, 2.0f);
    float phase = 0.0f;
    float crackle = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTwoPi * Glide(t, 150.0f, 55.0f, 0.09f) / kRate;
        float thump = std::sin(phase) * Hit(t, 0.002f, 0.06f);
        splat.Tune(Glide(t, 3200.0f, 350.0f, 0.16f), 1.1f);
        float wet = splat.Process(noise.White()).low * Hit(t, 0.001f, 0.09f);
        // Strands: sparse impulses whose density and level fall off, under a 24 Hz wobble.
        float density = 0.02f * Hit(t, 0.03f, 0.16f);
        float impulse = noise.Uniform() < density ? noise.White() : 0.0f;
        crackle = strands.Process(impulse).band;
        float wobble = 0.75f + 0.25f * std::sin(kTwoPi * 24.0f * t);
        s[i] = 0.9f * thump + 1.3f * wet + 2.2f * crackle * wobble * Hit(t, 0.02f, 0.2f);
    }
    FadeTail(s, 0.03f);
    return s;
}

constexpr float kLoopSeconds = 2.0f;
constexpr float kFoldSeconds = 0.12f;

// Lightning: a buzzing arc (two detuned saws, a fifth apart, with a tremolo) under sharp
// high crackles and a few longer zaps. Tones have whole cycles in the loop.
Signal LightningLoop() {
    Signal s(Samples(kLoopSeconds + kFoldSeconds));
    NoiseSource noise(0x11647ull);
    StateVariableFilter hum(kRate);
    hum.Tune(1800.0f, 1.4f);
    StateVariableFilter spark(kRate);
    spark.Tune(3800.0f, 0.9f);
    StateVariableFilter zap(kRate);
    float zapLeft = 0.0f;
    float zapLength = 1.0f;
    float burst = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float saw1 = 2.0f * std::fmod(110.0f * t, 1.0f) - 1.0f;
        float saw2 = 2.0f * std::fmod(165.0f * t, 1.0f) - 1.0f;
        float tremolo = 0.7f + 0.3f * std::sin(kTwoPi * 6.0f * t);
        float buzz = hum.Process(0.6f * saw1 + 0.4f * saw2).low * tremolo;
        // Crackle: bursts of a few milliseconds start at random.
        if (burst <= 0.0f && noise.Uniform() < 0.0009f) burst = noise.Between(0.3f, 1.0f);
        float crack = spark.Process(noise.White() * burst).high;
        burst = std::max(0.0f, burst - 1.0f / (0.006f * kRate));
        // Zaps: a few per loop, a band-pass sweeping up through a noise burst.
        if (zapLeft <= 0.0f && noise.Uniform() < 0.00006f) {
            zapLength = noise.Between(0.05f, 0.12f);
            zapLeft = zapLength;
        }
        float zapped = 0.0f;
        if (zapLeft > 0.0f) {
            float x = 1.0f - zapLeft / zapLength;
            zap.Tune(900.0f * std::pow(6.0f, x), 5.0f);
            zapped = zap.Process(noise.White()).band * std::sin(3.14159265f * x);
            zapLeft -= 1.0f / kRate;
        }
        s[i] = 0.35f * buzz + 1.1f * crack + 1.4f * zapped;
    }
    return FoldIntoLoop(s, kLoopSeconds, kFoldSeconds);
}

// Acid: a hissing sizzle that swells and ebbs, rising bubbles that pop up at random, and a
// low gurgle.
Signal AcidLoop() {
    Signal s(Samples(kLoopSeconds + kFoldSeconds));
    NoiseSource noise(0xac1dull);
    StateVariableFilter hiss(kRate);
    hiss.Tune(6000.0f, 0.9f);
    struct Bubble {
        float start, length, pitch, rise, level;
    };
    std::vector<Bubble> bubbles;
    for (float at = 0.0f; at < kLoopSeconds + kFoldSeconds; at += noise.Between(0.03f, 0.13f))
        bubbles.push_back({at, noise.Between(0.025f, 0.07f), noise.Between(350.0f, 950.0f),
                           noise.Between(1.5f, 2.4f), noise.Between(0.3f, 1.0f)});
    float swell = 0.0f;
    float gurglePhase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Slowly wandering level for the hiss: heavily smoothed noise.
        swell += (noise.Uniform() - swell) * 0.0004f;
        float sizzle = hiss.Process(noise.White()).band * (0.3f + 1.2f * swell);
        float bubbling = 0.0f;
        for (const Bubble& b : bubbles) {
            float x = (t - b.start) / b.length;
            if (x < 0.0f || x >= 1.0f) continue;
            // Phase from the closed-form integral of the exponential glide.
            float phase =
                kTwoPi * b.pitch * b.length * (std::pow(b.rise, x) - 1.0f) / std::log(b.rise);
            bubbling += b.level * std::sin(phase) * std::sin(3.14159265f * x);
        }
        gurglePhase += kTwoPi * (55.0f + 6.0f * std::sin(kTwoPi * 3.0f * t)) / kRate;
        float gurgle = std::sin(gurglePhase) * 0.5f;
        s[i] = 0.2f * sizzle + 0.5f * bubbling + 0.25f * gurgle;
    }
    return FoldIntoLoop(s, kLoopSeconds, kFoldSeconds);
}

// Fire: a low roar of brown noise that breathes, a whooshing band above it, and wood-like
// crackles popping at random.
Signal FireLoop() {
    Signal s(Samples(kLoopSeconds + kFoldSeconds));
    NoiseSource noise(0xf12eull);
    StateVariableFilter roar(kRate);
    roar.Tune(520.0f, 0.7f);
    StateVariableFilter whoosh(kRate);
    whoosh.Tune(320.0f, 1.2f);
    StateVariableFilter pop(kRate);
    float brown = 0.0f;
    float flutter = 0.0f;
    float popLevel = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        brown = 0.995f * brown + 0.06f * noise.White();
        flutter += (noise.Uniform() - flutter) * 0.002f;
        float breathe = 0.65f + 0.2f * std::sin(kTwoPi * 1.5f * t) + 0.3f * flutter;
        float low = roar.Process(brown).low * breathe;
        float air = whoosh.Process(noise.White()).band * (0.5f + 0.5f * flutter);
        if (popLevel < 0.05f && noise.Uniform() < 0.0007f) {
            popLevel = noise.Between(0.4f, 1.0f);
            pop.Tune(noise.Between(1400.0f, 4200.0f), 3.0f);
        }
        float crackle = pop.Process(noise.White() * popLevel).band;
        popLevel *= 0.9975f;
        s[i] = 2.2f * low + 0.5f * air + 1.2f * crackle;
    }
    return FoldIntoLoop(s, kLoopSeconds, kFoldSeconds);
}

// One struck note of a chime: a few partials (multiples of the fundamental with their own
// levels), each dying away faster than the one below it, as on a small bell or a marimba bar.
struct Partial {
    float ratio;
    float level;
};

void AddNote(Signal& s, float start, float frequency, float decay,
             const std::vector<Partial>& partials, float level) {
    const size_t first = std::min(Samples(start), s.size());
    for (size_t i = first; i < s.size(); ++i) {
        const float t = static_cast<float>(i - first) / kRate;
        float note = 0.0f;
        for (const Partial& p : partials) {
            // Counted in double, so that the phase stays exact however long the note rings.
            const double phase = 6.283185307179586 * frequency * p.ratio *
                                 static_cast<double>(i - first) /
                                 static_cast<double>(synth::kSampleRate);
            note += p.level * static_cast<float>(std::sin(phase)) * Hit(t, 0.003f, decay / p.ratio);
        }
        s[i] += level * note;
    }
}

// A purchase or a reward went through: two bright bell notes a fifth apart, the second one
// ringing a little longer, with a faint detuned copy for shimmer.
Signal Success() {
    Signal s(Samples(0.5f));
    AddNote(s, 0.0f, 880.0f, 0.16f, {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.1f}}, 0.8f);
    AddNote(s, 0.0f, 882.6f, 0.16f, {{1.0f, 0.25f}}, 0.8f);
    AddNote(s, 0.085f, 1318.5f, 0.22f, {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.1f}}, 1.0f);
    AddNote(s, 0.085f, 1322.4f, 0.22f, {{1.0f, 0.25f}}, 1.0f);
    FadeTail(s, 0.03f);
    return s;
}

// Not now: two soft, low, slightly hollow notes falling a major third, short and muted, so that
// it reads as a refusal without scolding the player.
Signal Deny() {
    Signal s(Samples(0.36f));
    const std::vector<Partial> hollow = {{1.0f, 1.0f}, {3.0f, 0.22f}, {5.0f, 0.06f}};
    AddNote(s, 0.0f, 196.0f, 0.09f, hollow, 1.0f);
    AddNote(s, 0.11f, 155.6f, 0.12f, hollow, 1.0f);
    // Rounds off the odd partials, which would otherwise sound like a buzzer.
    StateVariableFilter soften(kRate);
    soften.Tune(1400.0f, 0.6f);
    for (float& v : s)
        v = soften.Process(v).low;
    FadeTail(s, 0.03f);
    return s;
}

// ---- the disaster flight

// Brown noise: white noise summed with a leak, the deep rumble under every blast here.
struct Rumble {
    float level = 0.0f;
    float Next(NoiseSource& noise) {
        level = 0.997f * level + 0.05f * noise.White();
        return level;
    }
};

// A blast outside the cabin: a sharp crack of broadband noise, a deep boom that drops in pitch,
// a rolling rumble that takes two seconds to die, and debris pattering against the fuselage.
Signal Explosion() {
    const float length = 2.6f;
    Signal s(Samples(length));
    NoiseSource noise(0xb1a57ull);
    StateVariableFilter crackFilter(kRate);
    crackFilter.Tune(2500.0f, 0.6f);
    StateVariableFilter rumbleFilter(kRate);
    rumbleFilter.Tune(180.0f, 0.8f);
    StateVariableFilter debrisFilter(kRate);
    debrisFilter.Tune(1800.0f, 2.5f);
    Rumble rumble;
    float phase = 0.0f;
    float debris = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float crack = crackFilter.Process(noise.White()).band * Hit(t, 0.0008f, 0.03f);
        phase += kTwoPi * Glide(t, 95.0f, 28.0f, 0.5f) / kRate;
        const float boom = std::sin(phase) * Hit(t, 0.004f, 0.35f);
        const float roll = rumbleFilter.Process(rumble.Next(noise)).low * Hit(t, 0.02f, 0.7f);
        const float patter = noise.Uniform() < 0.004f * Hit(t - 0.15f, 0.1f, 0.6f)
                                 ? noise.Between(0.3f, 1.0f)
                                 : 0.0f;
        debris = debrisFilter.Process(patter * noise.White()).band;
        s[i] = 1.4f * crack + 1.0f * boom + 3.5f * roll + 1.6f * debris;
    }
    FadeTail(s, 0.2f);
    return s;
}

// The fall ends: a huge impact, torn metal screeching (resonant bands on noise sliding down,
// with the inharmonic ring of struck plates), then parts settling and a last long rumble.
Signal Crash() {
    const float length = 3.6f;
    Signal s(Samples(length));
    NoiseSource noise(0xc7a54ull);
    StateVariableFilter impactFilter(kRate);
    impactFilter.Tune(900.0f, 0.5f);
    StateVariableFilter screech1(kRate);
    StateVariableFilter screech2(kRate);
    StateVariableFilter settle(kRate);
    settle.Tune(2400.0f, 3.0f);
    StateVariableFilter rumbleFilter(kRate);
    rumbleFilter.Tune(140.0f, 0.7f);
    Rumble rumble;
    const std::vector<Partial> plate = {{1.0f, 1.0f}, {2.76f, 0.6f}, {5.40f, 0.4f}, {8.93f, 0.2f}};
    AddNote(s, 0.02f, 310.0f, 0.9f, plate, 0.35f);
    AddNote(s, 0.45f, 233.0f, 0.7f, plate, 0.25f);
    AddNote(s, 1.2f, 412.0f, 0.5f, plate, 0.18f);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float impact = impactFilter.Process(noise.White()).low * Hit(t, 0.001f, 0.18f);
        phase += kTwoPi * Glide(t, 70.0f, 24.0f, 0.8f) / kRate;
        const float thud = std::sin(phase) * Hit(t, 0.003f, 0.5f);
        screech1.Tune(Glide(t, 3400.0f, 900.0f, 1.6f), 9.0f);
        screech2.Tune(Glide(t, 2300.0f, 650.0f, 1.9f), 7.0f);
        const float tear =
            (screech1.Process(noise.White()).band + 0.7f * screech2.Process(noise.White()).band) *
            Hit(t - 0.08f, 0.15f, 0.8f);
        const float bits = noise.Uniform() < 0.003f * Hit(t - 0.9f, 0.2f, 0.9f) ? 1.0f : 0.0f;
        const float settling = settle.Process(bits * noise.White()).band;
        const float roll = rumbleFilter.Process(rumble.Next(noise)).low * Hit(t, 0.05f, 1.1f);
        s[i] += 1.2f * impact + 1.1f * thud + 0.35f * tear + 1.5f * settling + 3.0f * roll;
    }
    FadeTail(s, 0.4f);
    return s;
}

// The damaged airplane in flight: the engines' drone (two close saws that beat against each
// other), the cabin rattling in irregular bursts, and the wind tearing past. Tones have whole
// cycles in the loop.
Signal AirplaneShakeLoop() {
    Signal s(Samples(kLoopSeconds + kFoldSeconds));
    NoiseSource noise(0xa125ull);
    StateVariableFilter drone(kRate);
    drone.Tune(420.0f, 0.9f);
    StateVariableFilter rattleFilter(kRate);
    rattleFilter.Tune(850.0f, 4.0f);
    StateVariableFilter wind(kRate);
    float shake = 0.0f;
    float gust = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float saw1 = 2.0f * std::fmod(86.0f * t, 1.0f) - 1.0f;
        const float saw2 = 2.0f * std::fmod(89.5f * t, 1.0f) - 1.0f;
        const float engines = drone.Process(0.5f * saw1 + 0.5f * saw2).low;
        // The rattle comes in fits: a slowly wandering intensity gates dense clicks.
        shake += (noise.Uniform() - shake) * 0.0006f;
        const float click = noise.Uniform() < 0.02f * shake ? noise.White() : 0.0f;
        const float rattle = rattleFilter.Process(click).band;
        gust += (noise.Uniform() - gust) * 0.0003f;
        wind.Tune(500.0f + 900.0f * gust, 0.8f);
        const float air = wind.Process(noise.White()).band;
        s[i] = 0.8f * engines + 2.5f * rattle + 0.35f * air;
    }
    return FoldIntoLoop(s, kLoopSeconds, kFoldSeconds);
}

// A voice: a buzzing source (a saw with a little breath) shaped by three formant bands, the
// vowel "ah" of someone screaming. The pitch follows `pitchAt` (Hz at seconds since the start).
template <class Pitch>
void AddVoice(Signal& s, NoiseSource& noise, float start, float length, Pitch pitchAt,
              float level) {
    struct Formant {
        float frequency, q, gain;
    };
    const Formant formants[] = {
        {850.0f, 6.0f, 1.0f}, {1250.0f, 7.0f, 0.6f}, {2700.0f, 9.0f, 0.35f}};
    std::vector<StateVariableFilter> bands;
    for (const Formant& f : formants) {
        bands.emplace_back(kRate);
        bands.back().Tune(f.frequency, f.q);
    }
    const size_t first = std::min(Samples(start), s.size());
    const size_t last = std::min(Samples(start + length), s.size());
    float phase = 0.0f;
    for (size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) / kRate;
        phase = std::fmod(phase + pitchAt(t) / kRate, 1.0f);
        const float source = (2.0f * phase - 1.0f) + 0.25f * noise.White();
        float voice = 0.0f;
        for (size_t b = 0; b < bands.size(); ++b)
            voice += formants[b].gain * bands[b].Process(source).band;
        // Swells in, holds, and breaks off with the breath.
        const float x = t / length;
        const float envelope = std::min(1.0f, x / 0.08f) * std::min(1.0f, (1.0f - x) / 0.25f);
        s[i] += level * voice * envelope;
    }
}

// A scream of panic: three voices at once, each rising to its peak and wavering with fear.
Signal PanicScream() {
    const float length = 1.7f;
    Signal s(Samples(length));
    NoiseSource noise(0x5c2ea3ull);
    struct Screamer {
        float start, length, base, peak, vibrato;
    };
    const Screamer screamers[] = {{0.0f, 1.6f, 620.0f, 980.0f, 6.5f},
                                  {0.06f, 1.45f, 520.0f, 860.0f, 5.8f},
                                  {0.15f, 1.5f, 760.0f, 1150.0f, 7.2f}};
    for (const Screamer& v : screamers) {
        AddVoice(
            s, noise, v.start, v.length,
            [v](float t) {
                const float rise = std::min(1.0f, t / 0.25f);
                const float sag = std::max(0.0f, t - 0.8f) * 0.25f;
                const float pitch = v.base + (v.peak - v.base) * rise * (1.0f - sag);
                return pitch * (1.0f + 0.035f * std::sin(kTwoPi * v.vibrato * t));
            },
            1.0f);
    }
    FadeTail(s, 0.05f);
    return s;
}

// The cabin in panic, as a loop: wails and shrieks from all over, starting at random, under a
// murmur of breath; the loop runs as long as the panic does.
Signal PanicScreamLoop() {
    const float total = kLoopSeconds + kFoldSeconds;
    Signal s(Samples(total));
    NoiseSource noise(0x9a41cull);
    for (float at = -0.6f; at < total; at += noise.Between(0.12f, 0.3f)) {
        const float length = noise.Between(0.5f, 1.1f);
        const float base = noise.Between(380.0f, 900.0f);
        const float swing = noise.Between(1.1f, 1.5f);
        const float vibrato = noise.Between(5.0f, 8.0f);
        const float level = noise.Between(0.4f, 0.8f);
        const float start = std::max(0.0f, at);
        const float late = start - at;  // a wail already under way when the loop begins
        AddVoice(
            s, noise, start, length - late,
            [=](float t) {
                const float x = (t + late) / length;
                const float contour = 1.0f + (swing - 1.0f) * std::sin(3.14159265f * x);
                return base * contour * (1.0f + 0.04f * std::sin(kTwoPi * vibrato * t));
            },
            level);
    }
    StateVariableFilter breath(kRate);
    breath.Tune(1500.0f, 0.7f);
    for (float& v : s)
        v += 0.05f * breath.Process(noise.White()).band;
    return FoldIntoLoop(s, kLoopSeconds, kFoldSeconds);
}

// Every sound by its name.
const Recipe kRecipes[] = {
    {"WebShot", WebShot, 0.85f},
    {"WebScreen", WebScreen, 0.85f},
    {"LightningLoop", LightningLoop, 0.7f},
    {"AcidLoop", AcidLoop, 0.7f},
    {"FireLoop", FireLoop, 0.7f},
    {"Success", Success, 0.7f},
    {"Deny", Deny, 0.6f},
    {"Explosion", Explosion, 0.9f},
    {"Crash", Crash, 0.9f},
    {"AirplaneShakeLoop", AirplaneShakeLoop, 0.6f},
    {"PanicScream", PanicScream, 0.75f},
    {"PanicScreamLoop", PanicScreamLoop, 0.5f},
};

}  // namespace

const std::vector<std::string>& SoundRecipes::Names() {
    static const std::vector<std::string> names = synth::NamesOf(kRecipes);
    return names;
}

std::optional<PcmData> SoundRecipes::Make(std::string_view name) {
    return synth::Make(kRecipes, name);
}

}  // namespace silkline
