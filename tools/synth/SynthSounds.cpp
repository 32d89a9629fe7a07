// Writes the game's synthesized sound effects as WAV files. Run by the build:
//   silkline_synth_sounds <output dir> [name...]
// Without names it writes every sound it knows; an unknown name is an error.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/resources/SoundFile.h"
#include "tools/synth/CitySoundRecipes.h"
#include "tools/synth/SoundRecipes.h"

namespace {

bool WriteAtomically(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    // A build that is stopped half-way must not leave a truncated sound behind that looks
    // up to date.
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace silkline;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output dir> [name...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) {
        names = SoundRecipes::Names();
        const auto& city = CitySoundRecipes::Names();
        names.insert(names.end(), city.begin(), city.end());
    }

    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "can't create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    for (const std::string& name : names) {
        auto pcm = SoundRecipes::Make(name);
        if (!pcm) pcm = CitySoundRecipes::Make(name);
        if (!pcm) {
            std::fprintf(stderr, "unknown sound: %s\n", name.c_str());
            return 1;
        }
        const std::filesystem::path file = dir / (name + ".wav");
        if (!WriteAtomically(file, SoundFile::Encode(*pcm))) {
            std::fprintf(stderr, "can't write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
