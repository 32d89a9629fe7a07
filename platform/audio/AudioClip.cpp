/*
 * Makes mono clips of zeroed samples to a requested duration.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace silkline {

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds, int sampleRate) {
    auto data = std::make_shared<PcmData>();
    data->sampleRate = sampleRate;
    data->channels = 1;
    // Rounded to whole samples: 0.5 s at 8000 Hz gives 4000, a negative length none.
    data->samples.assign(static_cast<size_t>(std::llround(std::max(0.0, seconds) * sampleRate)), 0);
    return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

}  // namespace silkline
