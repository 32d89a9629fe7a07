#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "game/controls/ManagementControl.h"
#include "game/economy/RewardedVideoController.h"
#include "game/minigames/flight/DD_Game.h"
#include "game/minigames/swing/Bandit.h"
#include "game/minigames/swing/Spider.h"
#include "game/minigames/swing/SpiderNet.h"
#include "game/presentation/SoundPlayer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/FrameTime.h"
#include "platform/physics/BoxVolume.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/PlaneVolume.h"
#include "platform/physics/SimulatedBody.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/TextureLibrary.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/SoundFile.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {

// The swing on the real physics world: a tower whose front face (z = 20) faces +z, a road along
// z = 25..35 with its top at y = 0, two bandits, and the player (walker, camera, hand and the
// web's start point) with its pull: a one-second tween of game time, whose end the scene wires
// to EndTween. The flight controller pays 50 at item 3 (x 2 in the economy), the sound player
// has the web and bandit clips. The player aims by standing somewhere and turning its camera.
class SwingTest : public PlatformTest {
protected:
    SwingTest() {
        for (const char* name : {"web", "caught"})
            WriteClip(name);
        ResourceLibrary::Current().SetRoots({assets.Path()});
        store().SetInt("shopcurrency", 10);
        runtime().RegisterScene("swing", [this](Runtime& rt) { BuildScene(rt); });
        runtime().LoadScene("swing");
        Step();
        // The flight controller stops time when it starts; the swing runs in game time.
        runtime().SetTimeScale(1.0f);
        log.Clear();
    }

    void WriteClip(const std::string& name) {
        std::filesystem::path dir = assets.Path() / "Resources" / "Sounds";
        std::filesystem::create_directories(dir);
        auto bytes = SoundFile::Encode(*AudioClip::Silent(name, 0.2)->Data());
        std::ofstream(dir / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    void BuildScene(Runtime& rt) {
        rt.CreateObject("sounds").Add<SoundPlayer>();
        economy =
            Ref<RewardedVideoController>(rt.CreateObject("economy").Add<RewardedVideoController>());
        DD_Game& game = rt.CreateObject("flight").Add<DD_Game>();
        game.baseReward = 50;
        game.gameItemIndex = 3;

        SceneObject& tower = rt.CreateObject("tower");
        tower.SetTag("Building");
        tower.SetPosition({10.0f, 50.0f, 0.0f});
        tower.Add<BoxVolume>().size = {40.0f, 100.0f, 40.0f};

        SceneObject& road = rt.CreateObject("road");
        road.SetTag("Road");
        road.SetPosition({0.0f, -0.5f, 30.0f});
        road.Add<BoxVolume>().size = {100.0f, 1.0f, 10.0f};

        bandit = Ref<Bandit>(MakeBandit(rt, "bandit", {-20.0f, 0.9f, 60.0f}));
        otherBandit = Ref<Bandit>(MakeBandit(rt, "other bandit", {-30.0f, 0.9f, 60.0f}));

        SceneObject& web = rt.CreateObject("web");
        web.Add<TwoPointLine>().SetShown(false);
        net = Ref<SpiderNet>(web.Add<SpiderNet>());

        SceneObject& p = rt.CreateObject("player");
        p.SetTag("Player");
        player = Ref<SceneObject>(p);
        CapsuleVolume& capsule = p.Add<CapsuleVolume>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        // Before the walker: a shot in a physics step pulls from where the player stood at its
        // start, and the walker's own move in that step already obeys what the shot set.
        Spider& s = p.Add<Spider>();
        FirstPersonWalker& w = p.Add<FirstPersonWalker>();
        w.gravityMultiplier = 0.0f;  // it hangs where the test puts it until a swing says
        walker = Ref<FirstPersonWalker>(w);
        PositionTween& pull = p.Add<PositionTween>();
        pull.duration = 1.0f;
        pull.ignoreTimeScale = false;
        pull.playOnEnable = false;
        tween = Ref<PositionTween>(pull);
        SceneObject& cam = rt.CreateObject("camera", &p);
        cam.Add<ViewCamera>();
        camera = Ref<SceneObject>(cam);
        SceneObject& h = rt.CreateObject("hand", &cam);
        h.SetLocalPosition({0.3f, -0.3f, 0.5f});
        hand = Ref<SceneObject>(h);
        h.Add<PoseStateMachine>().states = {{"Idle", {}, 0.1f, 0.0f, ""}};
        SceneObject& from = rt.CreateObject("web start", &cam);
        from.SetLocalPosition({0.3f, -0.2f, 1.0f});
        s.NetSound = ResourceLibrary::Current().Load<AudioClip>("Sounds", "web");
        s.Bandit = ResourceLibrary::Current().Load<AudioClip>("Sounds", "caught");
        s.MaxDistance = 100.0f;
        s.Net = net;
        s.From = Ref<SceneObject>(from);
        s.anim = Ref<PoseStateMachine>(*h.Find<PoseStateMachine>());
        spider = Ref<Spider>(s);
        net->Hand = hand;
        pull.onFinished.Subscribe(&s, &Spider::EndTween);
    }

    Bandit& MakeBandit(Runtime& rt, const std::string& name, const Vector3& at) {
        SceneObject& b = rt.CreateObject(name);
        b.SetTag("Bandit");
        b.SetPosition(at);
        CapsuleVolume& body = b.Add<CapsuleVolume>();
        body.radius = 0.4f;
        body.height = 1.8f;
        b.Add<SimulatedBody>().kinematic = true;
        MeshDrawable& look = b.Add<MeshDrawable>();
        look.SetSharedMaterials({jacket, trousers});
        PoseStateMachine& anim = b.Add<PoseStateMachine>();
        anim.states = {
            {"Walk", {}, 0.1f, 0.0f, ""},
            {"Caught", {{"", {0, -0.3f, 0}, {-15, 0, 0}, Vector3::One()}}, 0.2f, 0.0f, ""}};
        anim.transitions = {{"Catch", "", "Caught"}};
        Bandit& bandit = b.Add<Bandit>();
        bandit.Anim = Ref<PoseStateMachine>(anim);
        bandit.rend = Ref<Drawable>(look);
        bandit.texture = caughtJacket;
        bandit.texture1 = caughtTrousers;
        return bandit;
    }

    // Stands the player at `at`, looking at `target` (turning the whole player about the
    // vertical and the camera up or down).
    void Aim(const Vector3& at, const Vector3& target) {
        player->SetPosition(at);
        Vector3 way = target - at;
        player->SetRotation(Quaternion::LookRotation({way.x, 0.0f, way.z}));
        if (std::fabs(way.x) < 1e-6f && std::fabs(way.z) < 1e-6f) {
            player->SetRotation(Quaternion::Identity());
            camera->SetLocalEulerAngles({way.y < 0 ? 90.0f : -90.0f, 0.0f, 0.0f});
            return;
        }
        camera->SetRotation(Quaternion::LookRotation(way));
    }

    // One frame of exactly one physics step.
    void PhysicsStep() { Step(FrameTime::kPhysicsStep); }

    std::vector<std::string> PlayedClips() const {
        return AudioOutput::Current().Silent()->PlayedClips();
    }
    int32_t Balance() const { return economy->currency; }
    TwoPointLine& Line() const { return *net->Object().Find<TwoPointLine>(); }

    TempDirectory assets;
    std::shared_ptr<SurfaceMaterial> jacket = std::make_shared<SurfaceMaterial>();
    std::shared_ptr<SurfaceMaterial> trousers = std::make_shared<SurfaceMaterial>();
    Ref<TextureImage> caughtJacket =
        TextureLibrary::Current().Add(TextureImage::Solid("caught jacket", 2, 2, Colour::Black()));
    Ref<TextureImage> caughtTrousers = TextureLibrary::Current().Add(
        TextureImage::Solid("caught trousers", 2, 2, Colour::White()));

    Ref<RewardedVideoController> economy;
    Ref<Bandit> bandit;
    Ref<Bandit> otherBandit;
    Ref<SpiderNet> net;
    Ref<SceneObject> player;
    Ref<FirstPersonWalker> walker;
    Ref<PositionTween> tween;
    Ref<SceneObject> camera;
    Ref<SceneObject> hand;
    Ref<Spider> spider;
};

}  // namespace silkline::testing
