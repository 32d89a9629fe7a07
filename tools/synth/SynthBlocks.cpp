/*
 * Make finds a recipe by name, runs it and has ToPcm scale the float signal to 16 bits. Envelopes
 * and glides take seconds; FadeTail and FoldIntoLoop treat a signal's ends. No state is kept
 * between calls.
 */
#include "tools/synth/SynthBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace silkline::synth {

size_t Samples(float seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

float Hit(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Glide(float t, float from, float to, float seconds) {
    float x = std::clamp(t / seconds, 0.0f, 1.0f);
    // Both frequencies must be above zero; halfway from 400 to 100 this gives 200.
    return from * std::pow(to / from, x);
}

void FadeTail(Signal& s, float seconds) {
    const size_t n = std::min(Samples(seconds), s.size());
    // Counting back from the end, n = 4 leaves the last four gains at 0.75, 0.5, 0.25 and 0.
    for (size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// The signal must hold at least loop plus fade samples, and fade must not exceed loop.
Signal FoldIntoLoop(const Signal& s, float loopSeconds, float fadeSeconds) {
    const size_t loop = Samples(loopSeconds);
    const size_t fade = Samples(fadeSeconds);
    Signal out(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(loop));
    for (size_t i = 0; i < fade; ++i) {
        float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        float in = std::sin(0.5f * 3.14159265f * x);
        float out_ = std::cos(0.5f * 3.14159265f * x);
        // The first sample is almost s[loop], the natural successor of the loop's last one, s[loop
        // - 1].
        out[i] = s[i] * in + s[loop + i] * out_;
    }
    return out;
}

PcmData ToPcm(const Signal& s, float peak) {
    float highest = 0.0f;
    for (float v : s)
        highest = std::max(highest, std::fabs(v));
    // Silence gets gain 0 instead of a division by zero.
    const float gain = highest > 0.0f ? peak / highest : 0.0f;
    PcmData pcm;
    pcm.sampleRate = kSampleRate;
    pcm.channels = 1;
    pcm.samples.reserve(s.size());
    for (float v : s) {
        float scaled = std::clamp(v * gain, -1.0f, 1.0f) * 32767.0f;
        pcm.samples.push_back(static_cast<int16_t>(std::lround(scaled)));
    }
    return pcm;
}

std::vector<std::string> NamesOf(std::span<const Recipe> recipes) {
    std::vector<std::string> names;
    for (const Recipe& recipe : recipes)
        names.emplace_back(recipe.name);
    return names;
}

std::optional<PcmData> Make(std::span<const Recipe> recipes, std::string_view name) {
    for (const Recipe& recipe : recipes) {
        if (name == recipe.name) return ToPcm(recipe.make(), recipe.peak);
    }
    return std::nullopt;
}

}  // namespace silkline::synth
