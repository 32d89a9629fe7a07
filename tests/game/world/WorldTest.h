#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxVolume.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/SoundFile.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {

// World pieces meet what moves through them on the real physics world: a mover is a small
// kinematic box with a tag, put where the test says.
class WorldTest : public PlatformTest {
protected:
    WorldTest() { ResourceLibrary::Current().SetRoots({assets.Path()}); }

    SceneObject& Mover(const std::string& name, const std::string& tag, const Vector3& at) {
        SceneObject& mover = runtime().CreateObject(name);
        mover.SetTag(tag);
        mover.SetPosition(at);
        mover.Add<BoxVolume>().size = {0.6f, 1.8f, 0.6f};
        mover.Add<SimulatedBody>().kinematic = true;
        return mover;
    }

    SceneObject& Zone(const std::string& name, const Vector3& at, const Vector3& size) {
        SceneObject& zone = runtime().CreateObject(name);
        zone.SetPosition(at);
        auto& box = zone.Add<BoxVolume>();
        box.size = size;
        box.trigger = true;
        return zone;
    }

    // Puts the mover somewhere and lets a physics step see it there.
    void MoveTo(SceneObject& mover, const Vector3& at) {
        mover.SetPosition(at);
        Step(0.02);
    }

    void WriteClip(const std::string& folder, const std::string& name) {
        std::filesystem::path dir = assets.Path() / "Resources" / folder;
        std::filesystem::create_directories(dir);
        auto bytes = SoundFile::Encode(*AudioClip::Silent(name, 0.2)->Data());
        std::ofstream(dir / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    TempDirectory assets;
};

}  // namespace silkline::testing
