/*
 * Takes snapshots of how often each clip has been started and puts the difference between two of
 * them into words. The silent backend's list of clips is counted up here, the OpenAL backend's
 * counts are copied, and with another backend the tally stays empty.
 */
#include "app/autoplay/SoundTally.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SilentAudioBackend.h"

namespace silkline {

SoundTally SoundTally::Now() {
    SoundTally tally;
    AudioBackend& backend = AudioOutput::Current().Backend();
    if (auto* silent = dynamic_cast<SilentAudioBackend*>(&backend)) {
        for (const std::string& clip : silent->PlayedClips())
            ++tally.counts_[clip];
    } else if (auto* device = dynamic_cast<OpenAlBackend*>(&backend)) {
        for (const auto& [clip, count] : device->StartCounts())
            tally.counts_[clip] = count;
    }
    return tally;
}

std::string SoundTally::Since(const SoundTally& before) const {
    std::string text;
    for (const auto& [clip, count] : counts_) {
        auto earlier = before.counts_.find(clip);
        // A clip missing from the earlier tally counts from 0. With 3 now and 1 before it reads
        // "x2"; an unchanged clip is left out.
        const int played = count - (earlier == before.counts_.end() ? 0 : earlier->second);
        if (played <= 0) continue;
        if (!text.empty()) text += ", ";
        text += clip + " x" + std::to_string(played);
    }
    return text.empty() ? "none" : text;
}

}  // namespace silkline
