#pragma once

#include <map>
#include <string>

namespace silkline {

// How often each clip has been started so far, by name: the silent output's record, or the
// sound device's own count. The autoplay tells what a stretch of play sounded like by the
// difference of two tallies.
class SoundTally {
public:
    static SoundTally Now();

    // "Explosion x1, WebShot x3" for what started between `before` and this tally; "none".
    std::string Since(const SoundTally& before) const;

private:
    std::map<std::string, int> counts_;
};

}  // namespace silkline
