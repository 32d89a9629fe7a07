/*
 * Measures how far particles travel in real time at several time scales when ParticleNoTimeScale
 * sits on the effect's object. Build creates a parent and a child emitter with one particle each,
 * and the paced tests then set the scale and compare both distances.
 */
#include "game/presentation/ParticleNoTimeScale.h"

#include <gtest/gtest.h>

#include "platform/render/ParticleDrawable.h"
#include "platform/render/ParticleEmitter.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// One particle straight ahead at 4 units a second, on the effect and on a child effect.
class ParticleNoTimeScaleTest : public PlatformTest {
protected:
    static constexpr double kDt = 0.125;

    static ParticleEmitter& AddEmitter(SceneObject& object) {
        ParticleEmitter& emitter = object.Add<ParticleEmitter>();
        // With no automatic start, the particles come from the Emit calls in Build. The lifetime
        // of 100 s keeps them alive through the 2 s run.
        emitter.playOnStart = false;
        emitter.lifetime = 100.0f;
        emitter.startSpeed = 4.0f;
        emitter.coneAngle = 0.0f;
        return emitter;
    }
    void Build() {
        SceneObject& object = runtime().CreateObject("Sparks");
        effect = &AddEmitter(object);
        renderer = &object.Add<ParticleDrawable>();
        object.Add<ParticleNoTimeScale>();
        child = &AddEmitter(runtime().CreateObject("Child sparks", &object));
        // The components get their first frame before the particles exist, so the measured
        // distance starts at zero.
        Step(kDt);
        effect->Emit(1);
        child->Emit(1);
    }
    // Needs a live particle. With a cone angle of 0 the whole movement is along z.
    static float Travelled(const ParticleEmitter& emitter) {
        return emitter.Particles().front().position.z;
    }

    ParticleEmitter* effect = nullptr;
    ParticleEmitter* child = nullptr;
    ParticleDrawable* renderer = nullptr;
};

TEST_F(ParticleNoTimeScaleTest, DrawsOverOrderZero) {
    Build();
    EXPECT_EQ(renderer->sortingOrder, 1);
}

struct Pace {
    float timeScale;
    // Units travelled in 2 s of real time.
    float distance;
};

class ParticleNoTimeScalePaceTest : public ParticleNoTimeScaleTest,
                                    public ::testing::WithParamInterface<Pace> {};

TEST_P(ParticleNoTimeScalePaceTest, MovesAtRealSpeedOnlyWhilePaused) {
    Build();
    FrameTime::SetScale(GetParam().timeScale);
    RunFor(2.0, kDt);
    EXPECT_NEAR(Travelled(*effect), GetParam().distance, 1e-3f);
    EXPECT_NEAR(Travelled(*child), GetParam().distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Scales, ParticleNoTimeScalePaceTest,
                         ::testing::Values(Pace{0.0f, 8.0f}, Pace{0.5f, 4.0f}, Pace{1.0f, 8.0f}));

}  // namespace
}  // namespace silkline::testing
