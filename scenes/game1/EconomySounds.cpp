/*
 * Computes two short two-note chimes as mono 16-bit samples while the component is being
 * constructed, with no sound file involved. The component's shared pointers then hold the finished
 * clips, and its accessors hand out references to them.
 */
#include "scenes/game1/EconomySounds.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace silkline {

namespace {

constexpr int kSampleRate = 22050;

struct Note {
    double frequency;
    double seconds;
};

// Notes one after another, each a sine with its second harmonic and a short fade at both ends so
// that it does not click.
std::shared_ptr<AudioClip> Synthesize(std::string name, std::initializer_list<Note> notes,
                                      double volume) {
    auto pcm = std::make_shared<PcmData>();
    pcm->sampleRate = kSampleRate;
    pcm->channels = 1;
    for (const Note& note : notes) {
        // The fraction of a sample is cut off: 0.09 s gives 1984.5, so 1984 samples.
        const int count = static_cast<int>(note.seconds * kSampleRate);
        // 22050 / 200 is 110 samples, about 5 ms for each fade.
        const int fade = std::max(1, kSampleRate / 200);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double phase = 2.0 * std::numbers::pi * note.frequency * t;
            // The smallest of the three terms gives the ramp in, the plateau and the ramp out; the
            // decay on top brings a note down to about 5 % by its end.
            const double envelope = std::min({1.0, static_cast<double>(i) / fade,
                                              static_cast<double>(count - i) / fade}) *
                                    std::exp(-3.0 * t / note.seconds);
            // The weights add up to 1, so a sample never exceeds `volume`, and at 0.6 it stays
            // within 16 bits.
            const double sample =
                (0.8 * std::sin(phase) + 0.2 * std::sin(2.0 * phase)) * envelope * volume;
            pcm->samples.push_back(static_cast<int16_t>(std::lround(sample * 32767.0)));
        }
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

}  // namespace

EconomySounds::EconomySounds()
    : success_(Synthesize("economy_success", {{880.0, 0.09}, {1318.5, 0.16}}, 0.6)),
      deny_(Synthesize("economy_deny", {{196.0, 0.12}, {155.6, 0.2}}, 0.6)) {}

}  // namespace silkline
