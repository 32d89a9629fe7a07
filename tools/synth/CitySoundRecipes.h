#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/PcmData.h"

namespace silkline {

// The sounds of the web swing's city: the web zipping out, a bandit caught in it, and the loose
// things in the streets being struck (the clips under "HitClips"). Made like the others, from
// oscillators, noise and filters, seeded so that every build writes the same files.
class CitySoundRecipes {
public:
    static const std::vector<std::string>& Names();
    // The named sound, mono 16-bit at synth::kSampleRate; nullopt for an unknown name.
    static std::optional<PcmData> Make(std::string_view name);
};

}  // namespace silkline
