/*
 * Checks a camera's mapping between viewport and world space in both directions, its aspect ratio,
 * and its projection under unusable settings. The tests pose a camera on an object of the
 * fixture's runtime and compare vectors within a tolerance, since rotation and projection round.
 * Viewport x and y run from 0 to 1 across the picture, and z is the depth ahead of the camera in
 * world units.
 */
#include "platform/render/ViewCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/screen/DeviceScreen.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class ViewCameraTest : public PlatformTest {
protected:
    ViewCamera& MakeCamera(Vector3 position = {}, Vector3 euler = {}) {
        SceneObject& object = runtime().CreateObject("Camera");
        object.SetPosition(position);
        object.SetEulerAngles(euler);
        return object.Add<ViewCamera>();
    }
};

// The tolerance applies to each component by itself, not to the distance between the vectors.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ViewCameraTest, CentreRayRunsAlongTheLineOfSightFromTheNearPlane) {
    ViewCamera& camera = MakeCamera({1, 2, 3}, {0, 90, 0});
    Ray ray = camera.ViewportPointToRay({0.5f, 0.5f, 0.0f});
    ExpectNear(ray.direction, {1, 0, 0});
    // A yaw of 90 degrees turns forward into world +x, so the near plane's distance is added to x
    // alone.
    ExpectNear(ray.origin, {1.0f + camera.nearPlane, 2, 3});
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
}

TEST_F(ViewCameraTest, ViewportRunsFromBottomLeftToTopRight) {
    ViewCamera& camera = MakeCamera();
    // A square picture gives both axes the same half angle of 45 degrees, whose tangent is 1. For
    // y = -5 at depth 10 the height is then 0.5 + 0.5 * (-5 / 10) = 0.25.
    camera.aspectOverride = 1.0f;
    camera.fieldOfView = 90.0f;
    // With a 90 degree view, a point as far up as it is ahead sits on the top edge.
    struct Case {
        Vector3 world;
        Vector3 viewport;
    };
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},   {{10, 0, 10}, {1.0f, 0.5f, 10}},
        {{-10, 0, 10}, {0.0f, 0.5f, 10}}, {{0, 10, 10}, {0.5f, 1.0f, 10}},
        {{0, -5, 10}, {0.5f, 0.25f, 10}}, {{5, 5, 5}, {1.0f, 1.0f, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world.y);
        ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
    }
    // A point behind the camera is told by its negative depth, so z has to be looked at along with
    // x and y.
    EXPECT_LT(camera.WorldToViewportPoint({0, 0, -4}).z, 0.0f);
}

TEST_F(ViewCameraTest, RayAndProjectionAgreeForAnyPose) {
    struct Pose {
        Vector3 position;
        Vector3 euler;
    };
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}}, {{5, -2, 8}, {30, 45, 0}}, {{-3, 10, 1}, {-60, 200, 15}}};
    const Vector3 points[] = {{0.5f, 0.5f, 4}, {0.1f, 0.9f, 20}, {0.8f, 0.3f, 2.5f}};
    for (const Pose& pose : poses) {
        ViewCamera& camera = MakeCamera(pose.position, pose.euler);
        for (const Vector3& point : points) {
            Vector3 world = camera.ViewportToWorldPoint(point);
            ExpectNear(camera.WorldToViewportPoint(world), point);
            // The ray through the viewport point passes through that world point.
            Ray ray = camera.ViewportPointToRay(point);
            // The distance from the ray's origin changes with the point's depth, so it is
            // normalised away and only the direction is compared.
            Vector3 toWorld = (world - ray.origin).Normalized();
            ExpectNear(toWorld, ray.direction);
        }
    }
}

TEST_F(ViewCameraTest, AspectFollowsTheScreenAndTheViewportRectangle) {
    ViewCamera& camera = MakeCamera();
    DeviceScreen::Current().SetSize(540, 960);
    EXPECT_NEAR(camera.Aspect(), 0.5625f, 1e-6f);
    // The screen gives 540 / 960 = 0.5625; a viewport half as wide halves that to 0.28125. The
    // override further down replaces both.
    camera.viewport.width = 0.5f;
    EXPECT_NEAR(camera.Aspect(), 0.28125f, 1e-6f);
    camera.aspectOverride = 2.0f;
    EXPECT_EQ(camera.Aspect(), 2.0f);
}

TEST_F(ViewCameraTest, UnusablePlanesStillGiveAFiniteProjection) {
    ViewCamera& camera = MakeCamera();
    // A plain perspective matrix divides by the tangent of half the field of view, which is 0
    // here, so these values must be replaced or bounded before they reach it.
    camera.nearPlane = 0.0f;
    camera.farPlane = -1.0f;
    camera.fieldOfView = 0.0f;
    for (float value : camera.ProjectionMatrix().m)
        EXPECT_TRUE(std::isfinite(value));
    Ray ray = camera.ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(ray.direction, {0, 0, 1});
}

}  // namespace
}  // namespace silkline::testing
