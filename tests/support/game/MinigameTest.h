#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/SoundFile.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {

// What the tests of a small mini-game share: frames of 1/8 s, so that sums of time steps are
// exact, and its sounds as silent clips in a resource folder of the test's own.
class MinigameTest : public PlatformTest {
protected:
    static constexpr double kDt = 0.125;

    void Step(double dt = kDt) { PlatformTest::Step(dt); }
    void RunFor(double seconds) { PlatformTest::RunFor(seconds, kDt); }

    // A silent clip of `seconds` under "Sounds"; UseSounds makes the folder the resource root.
    void WriteSilentClip(const std::string& name, double seconds) {
        std::filesystem::path folder = sounds.Path() / "Resources" / "Sounds";
        std::filesystem::create_directories(folder);
        auto bytes = SoundFile::Encode(*AudioClip::Silent(name, seconds)->Data());
        std::ofstream(folder / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void UseSounds() { ResourceLibrary::Current().SetRoots({sounds.Path()}); }
    static Ref<AudioClip> Sound(const char* name) {
        return ResourceLibrary::Current().Load<AudioClip>("Sounds", name);
    }
    SilentAudioBackend& silent() { return *AudioOutput::Current().Silent(); }

    TempDirectory sounds;
};

}  // namespace silkline::testing
