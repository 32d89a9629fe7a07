#include "tools/synth/CitySoundRecipes.h"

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
using synth::Glide;
using synth::Hit;
using synth::kRate;
using synth::kTwoPi;
using synth::Recipe;
using synth::Samples;
using synth::Signal;

// A struck body: decaying sine partials at the given ratios of a fundamental, each with its own
// level and decay, plus a burst of filtered noise for the blow itself.
struct Mode {
    float ratio;
    float level;
    float decay;
};

Signal Strike(float length, float fundamental, const std::vector<Mode>& modes, uint64_t seed,
              float noiseCutoff, float noiseDecay, float noiseLevel) {
    Signal s(Samples(length));
    NoiseSource noise(seed);
    StateVariableFilter blow(kRate);
    blow.Tune(noiseCutoff, 0.8f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float body = 0.0f;
        for (const Mode& m : modes) {
            const double phase = 6.283185307179586 * fundamental * m.ratio *
                                 static_cast<double>(i) / static_cast<double>(kRate);
            body += m.level * static_cast<float>(std::sin(phase)) * Hit(t, 0.001f, m.decay);
        }
        const float knock = blow.Process(noise.White()).low * Hit(t, 0.0005f, noiseDecay);
        s[i] = body + noiseLevel * knock;
    }
    FadeTail(s, 0.02f);
    return s;
}

// The web zipping out and away: a rising, then falling band of noise with a taut twang.
Signal WebSwing() {
    Signal s(Samples(0.45f));
    NoiseSource noise(0x5e1bull);
    StateVariableFilter zip(kRate);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float sweep =
            t < 0.08f ? Glide(t, 900.0f, 4200.0f, 0.08f) : Glide(t - 0.08f, 4200.0f, 700.0f, 0.3f);
        zip.Tune(sweep, 4.0f);
        float air = zip.Process(noise.White()).band * Hit(t, 0.02f, 0.14f);
        phase += kTwoPi * Glide(t, 260.0f, 180.0f, 0.3f) / kRate;
        float twang = std::sin(phase) * std::sin(3.0f * phase) * 0.3f * Hit(t, 0.005f, 0.09f);
        s[i] = 1.4f * air + twang;
    }
    FadeTail(s, 0.03f);
    return s;
}

// A bandit caught: the net's wet snap, then a short falling "oof" (a voiced buzz through two
// formants).
Signal BanditCaught() {
    Signal s(Samples(0.55f));
    NoiseSource noise(0xca76ull);
    StateVariableFilter snap(kRate);
    snap.Tune(1800.0f, 1.2f);
    StateVariableFilter f1(kRate), f2(kRate);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float net = snap.Process(noise.White()).band * Hit(t, 0.001f, 0.03f);
        const float v = t - 0.06f;
        float voice = 0.0f;
        if (v > 0.0f) {
            phase += kTwoPi * Glide(v, 190.0f, 120.0f, 0.3f) / kRate;
            float buzz = 2.0f * std::fmod(phase / kTwoPi, 1.0f) - 1.0f;
            f1.Tune(Glide(v, 650.0f, 400.0f, 0.3f), 5.0f);
            f2.Tune(Glide(v, 1100.0f, 800.0f, 0.3f), 6.0f);
            voice = (f1.Process(buzz).band + 0.6f * f2.Process(buzz).band) * Hit(v, 0.03f, 0.16f);
        }
        s[i] = 1.2f * net + 0.9f * voice;
    }
    FadeTail(s, 0.04f);
    return s;
}

// A wooden crate knocked over: a hollow low knock with the box ringing briefly.
Signal CrateKnock() {
    return Strike(0.4f, 150.0f, {{1.0f, 1.0f, 0.07f}, {2.3f, 0.5f, 0.04f}, {3.9f, 0.25f, 0.025f}},
                  0xc4a7eull, 900.0f, 0.015f, 1.2f);
}

// A metal bin struck: bright inharmonic partials that ring on.
Signal BinClang() {
    return Strike(
        0.9f, 410.0f,
        {{1.0f, 0.8f, 0.25f}, {2.76f, 0.6f, 0.18f}, {5.4f, 0.4f, 0.12f}, {8.93f, 0.25f, 0.08f}},
        0xb1aull, 5000.0f, 0.006f, 0.5f);
}

// A cardboard box bumped: a dull thump with little ring.
Signal BoxThump() {
    return Strike(0.3f, 95.0f, {{1.0f, 1.0f, 0.04f}, {1.7f, 0.4f, 0.03f}}, 0xb0cull, 500.0f, 0.03f,
                  1.6f);
}

// Every sound by its name.
const Recipe kRecipes[] = {
    {"WebSwing", WebSwing, 0.8f},      {"BanditCaught", BanditCaught, 0.8f},
    {"CrateKnock", CrateKnock, 0.85f}, {"BinClang", BinClang, 0.7f},
    {"BoxThump", BoxThump, 0.85f},
};

}  // namespace

const std::vector<std::string>& CitySoundRecipes::Names() {
    static const std::vector<std::string> names = synth::NamesOf(kRecipes);
    return names;
}

std::optional<PcmData> CitySoundRecipes::Make(std::string_view name) {
    return synth::Make(kRecipes, name);
}

}  // namespace silkline
