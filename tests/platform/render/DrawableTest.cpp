/*
 * Checks how a drawable's material slots pass from shared to owned, and when a drawable counts as
 * visible. SharedMaterial reads a slot without changing it, while OwnMaterial replaces the slot's
 * shared material with a private copy the first time it is called and returns that copy
 * afterwards. The fixture's two materials go into each drawable it makes, so a change that leaks
 * from one drawable to another shows up in the other or in the fixture.
 */
#include "platform/render/Drawable.h"

#include <gtest/gtest.h>

#include "platform/render/MeshDrawable.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class DrawableTest : public PlatformTest {
protected:
    // Slot 0 gets shared and slot 1 gets second, the same two objects on each call, so drawables
    // made here share materials until one asks for its own.
    MeshDrawable& MakeDrawable(const char* name) {
        MeshDrawable& drawable = runtime().CreateObject(name).Add<MeshDrawable>();
        drawable.mesh = MeshGeometry::Box();
        drawable.SetSharedMaterials({shared, second});
        return drawable;
    }

    std::shared_ptr<SurfaceMaterial> shared = std::make_shared<SurfaceMaterial>();
    std::shared_ptr<SurfaceMaterial> second = std::make_shared<SurfaceMaterial>();
};

TEST_F(DrawableTest, OwnMaterialChangesThatDrawableOnly) {
    MeshDrawable& bandit = MakeDrawable("bandit");
    MeshDrawable& other = MakeDrawable("other");
    bandit.OwnMaterial(1).colour = Colour(1, 0, 0);
    // The second call must return the copy made by the first; a new copy would lose the red set
    // just before.
    bandit.OwnMaterial(1).tilingU = 3.0f;

    EXPECT_EQ(second->colour, Colour::White());
    EXPECT_EQ(other.SharedMaterial(1), second.get());
    EXPECT_NE(bandit.SharedMaterial(1), second.get());
    EXPECT_EQ(bandit.SharedMaterial(1)->colour, Colour(1, 0, 0));
    EXPECT_EQ(bandit.SharedMaterial(1)->tilingU, 3.0f);
    // Slot 0 is still shared, and a change to the shared material reaches both.
    EXPECT_FALSE(bandit.OwnsMaterial(0));
    shared->colour = Colour(0, 1, 0);
    EXPECT_EQ(bandit.SharedMaterial(0)->colour, Colour(0, 1, 0));
    EXPECT_EQ(other.SharedMaterial(0)->colour, Colour(0, 1, 0));
    // ... but not the drawable's own copy.
    second->colour = Colour(0, 0, 1);
    EXPECT_EQ(bandit.SharedMaterial(1)->colour, Colour(1, 0, 0));
}

TEST_F(DrawableTest, OwnCopyKeepsWhatWasSharedAndIsMadeOnce) {
    // The test owns the image and the material merely refers to it, so the pointer has to live
    // until the last comparison.
    auto texture = std::make_unique<TextureImage>(TextureImage::Solid("skin", 2, 2, Colour()));
    shared->mainTexture = Ref<TextureImage>(*texture);
    shared->colour = Colour(0.5f, 0.5f, 0.5f);
    MeshDrawable& drawable = MakeDrawable("bandit");
    SurfaceMaterial& own = drawable.OwnMaterial(0);
    EXPECT_EQ(&drawable.OwnMaterial(0), &own);
    EXPECT_EQ(own.mainTexture, shared->mainTexture);
    EXPECT_EQ(own.colour, Colour(0.5f, 0.5f, 0.5f));
}

TEST_F(DrawableTest, OwnMaterialBeyondTheSlotsAddsADefaultOne) {
    MeshDrawable& drawable = runtime().CreateObject("bare").Add<MeshDrawable>();
    EXPECT_EQ(drawable.SharedMaterial(0), nullptr);
    // Slot 2 of a drawable with no slots: the count grows to 3, the slots skipped on the way stay
    // null, and the new one starts as a default material.
    drawable.OwnMaterial(2).colour = Colour(0, 0, 0);
    EXPECT_EQ(drawable.MaterialCount(), 3u);
    EXPECT_EQ(drawable.SharedMaterial(1), nullptr);
    EXPECT_EQ(drawable.SharedMaterial(2)->colour, Colour(0, 0, 0));
}

TEST_F(DrawableTest, CopiedObjectNeverSharesTheOriginalsOwnMaterial) {
    MeshDrawable& original = MakeDrawable("bandit");
    original.OwnMaterial(0).colour = Colour(1, 0, 0);
    Ref<SceneObject> copy = runtime().Copy(original.Object());
    MeshDrawable& copied = *copy->Find<MeshDrawable>();

    EXPECT_EQ(copied.SharedMaterial(0)->colour, Colour(1, 0, 0));
    // Changed after copying, in both directions: first the original, then the copy. Equal colours
    // right after the copy would not show whether the two still use one material.
    original.OwnMaterial(0).colour = Colour(0, 1, 0);
    EXPECT_EQ(copied.SharedMaterial(0)->colour, Colour(1, 0, 0));
    copied.OwnMaterial(0).colour = Colour(0, 0, 1);
    EXPECT_EQ(original.SharedMaterial(0)->colour, Colour(0, 1, 0));
    // What the original shares, the copy shares too.
    EXPECT_EQ(copied.SharedMaterial(1), second.get());
    EXPECT_EQ(copied.mesh, original.mesh);
}

TEST_F(DrawableTest, VisibleOnlyWhileEnabledOnAShownObject) {
    MeshDrawable& drawable = MakeDrawable("zone");
    EXPECT_TRUE(drawable.IsVisible());
    drawable.SetEnabled(false);
    EXPECT_FALSE(drawable.IsVisible());
    // Disabling the drawable leaves its object shown; the two switches are separate, and
    // visibility needs both.
    EXPECT_TRUE(drawable.Object().IsShown());
    drawable.SetEnabled(true);
    drawable.Object().Hide();
    EXPECT_FALSE(drawable.IsVisible());
}

}  // namespace
}  // namespace silkline::testing
