#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/PcmData.h"

// What every recipe of sounds is made of, besides oscillators, noise and filters: a signal of
// float samples at one rate, envelopes and glides over time, and the last steps that make a
// signal a clean one-shot, a seamless loop and finally 16-bit samples.
namespace silkline::synth {

constexpr int kSampleRate = 44100;
constexpr float kRate = static_cast<float>(kSampleRate);
constexpr float kTwoPi = 6.28318531f;

using Signal = std::vector<float>;

size_t Samples(float seconds);

// Fast rise, exponential fall: the shape of every hit and burst.
float Hit(float t, float attack, float decay);

// A frequency that glides exponentially from `from` to `to` over `seconds`, then stays.
float Glide(float t, float from, float to, float seconds);

// A short fade at the very end, so that a one-shot never stops on a step.
void FadeTail(Signal& s, float seconds);

// The last `fadeSeconds` of the signal are folded over its start (equal-power), so that the
// result loops without a click: its end runs straight into the sample after the loop.
Signal FoldIntoLoop(const Signal& s, float loopSeconds, float fadeSeconds);

// Mono 16-bit samples, scaled so that the loudest one reaches `peak`.
PcmData ToPcm(const Signal& s, float peak);

// A sound by its name: how it is made, and the peak its samples are scaled to.
struct Recipe {
    const char* name;
    Signal (*make)();
    float peak;
};

std::vector<std::string> NamesOf(std::span<const Recipe> recipes);
// The named one of the recipes, made; nullopt for a name none of them has.
std::optional<PcmData> Make(std::span<const Recipe> recipes, std::string_view name);

}  // namespace silkline::synth
