#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/PcmData.h"

namespace silkline {

// The game's own sound effects, made from oscillators, noise and filters. Shots and the
// economy's chimes are short one-shots; the super-shot sounds are loops whose end runs
// seamlessly into their start.
class SoundRecipes {
public:
    // Every sound this tool makes, by the name the designer gives it.
    static const std::vector<std::string>& Names();
    // The named sound, mono 16-bit; nullopt for an unknown name.
    static std::optional<PcmData> Make(std::string_view name);
};

}  // namespace silkline
