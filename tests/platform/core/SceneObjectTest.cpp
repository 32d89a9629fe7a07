/*
 * Checks scene objects as a tree: their poses, how components are looked up, how trees are built
 * or copied, and what references read after a destroy. The tests call the runtime directly and
 * compare results on the spot, with a Step just where a destroy has to wait for the end of the
 * frame. Marker carries the values that tell one tree from another and counts its own creation.
 */
#include <gtest/gtest.h>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class Marker : public Component {
public:
    int value = 0;
    Ref<SceneObject> target;
    // An ordinary field, so a copy takes over the count reached so far and then adds its own
    // creation to it.
    int createdCalls = 0;

protected:
    void OnCreated() override { ++createdCalls; }
};

// Not added to any object here, so that lookups and casts to it have to come back empty.
class Other : public Component {};

class SceneObjectTest : public PlatformTest {};

TEST_F(SceneObjectTest, EulerAnglesApplyAboutZThenXThenYAndReadBackInto0To360) {
    auto& object = runtime().CreateObject("o");
    object.SetEulerAngles({90.0f, 90.0f, 0.0f});
    // Pitching down by 90 about x turns forward into -y... then y does not move it.
    EXPECT_EQ(object.Forward(), Vector3(0.0f, -1.0f, 0.0f));
    object.SetEulerAngles({0.0f, 90.0f, 90.0f});
    // z first turns right into up; y then leaves up alone.
    EXPECT_EQ(object.Right(), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(object.Forward(), Vector3(1.0f, 0.0f, 0.0f));

    // Each angle comes back by whole turns: -30 as 330, 400 as 40 and -90 as 270. The small
    // tolerance allows for float rounding on the way.
    object.SetEulerAngles({-30.0f, 400.0f, -90.0f});
    Vector3 read = object.EulerAngles();
    EXPECT_NEAR(read.x, 330.0f, 1e-3f);
    EXPECT_NEAR(read.y, 40.0f, 1e-3f);
    EXPECT_NEAR(read.z, 270.0f, 1e-3f);
}

TEST_F(SceneObjectTest, ReparentingKeepsTheWorldPose) {
    auto& parent = runtime().CreateObject("parent");
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    parent.SetEulerAngles({0.0f, 90.0f, 0.0f});
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& child = runtime().CreateObject("child");
    child.SetPosition({10.0f, 0.0f, 4.0f});
    child.SetEulerAngles({0.0f, 45.0f, 0.0f});

    child.SetParent(&parent);
    EXPECT_EQ(child.Position(), Vector3(10.0f, 0.0f, 4.0f));
    EXPECT_EQ(child.Rotation(), Quaternion::Euler(0.0f, 45.0f, 0.0f));
    EXPECT_EQ(child.LossyScale(), Vector3::One());
    // The child is 4 along world z from its parent. Undoing the parent's turn of 90 about y makes
    // that -4 along x, and undoing its scale of 2 gives -2.
    EXPECT_EQ(child.LocalPosition(), Vector3(-2.0f, 0.0f, 0.0f));

    // The local offset of -2 stays as it is. Scaled by 2 and turned by 90 about y, it puts the
    // child at z = 4 from the new origin.
    parent.SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(child.Position(), Vector3(0.0f, 0.0f, 4.0f)) << "a child moves with its parent";
    EXPECT_EQ(child.InverseTransformPoint(child.TransformPoint({1.0f, 2.0f, 3.0f})),
              Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(SceneObjectTest, AnObjectCannotBecomeItsOwnDescendant) {
    auto& parent = runtime().CreateObject("parent");
    auto& child = runtime().CreateObject("child", &parent);
    parent.SetParent(&child);
    // The refused call changes nothing: the parent stays a root instead of closing a loop with its
    // own child.
    EXPECT_FALSE(parent.Parent());
    EXPECT_TRUE(
        log.Contains("Can't make 'parent' a child of 'child': that would put it inside "
                     "itself"));
}

TEST_F(SceneObjectTest, ComponentsAreFoundOnTheObjectInChildrenAndByType) {
    auto& root = runtime().CreateObject("root");
    auto& hidden = runtime().CreateObject("hidden", &root);
    auto& shown = runtime().CreateObject("shown", &root);
    auto& deep = runtime().CreateObject("deep", &shown);
    auto& inHidden = hidden.Add<Marker>();
    auto& inDeep = deep.Add<Marker>();
    hidden.Hide();

    EXPECT_EQ(root.Find<Marker>(), nullptr);
    // Hidden objects are passed over unless the argument asks for them. With true, the marker
    // under the first child is found ahead of the deeper one.
    EXPECT_EQ(root.FindInChildren<Marker>(), &inDeep);
    EXPECT_EQ(root.FindInChildren<Marker>(true), &inHidden);
    EXPECT_EQ(root.FindAllInChildren<Marker>().size(), 1u);
    EXPECT_EQ(deep.FindInParents<Marker>(), &inDeep);
    EXPECT_EQ(root.FindChild("shown/deep"), &deep);
    // The search over the whole runtime counts the marker on the hidden object too, unlike
    // FindAllInChildren above with its single result.
    EXPECT_EQ(runtime().FindAll<Marker>().size(), 2u);
    EXPECT_EQ(runtime().FindFirst<Other>(), nullptr);
}

TEST_F(SceneObjectTest, ATemplateBuildsAFreshTreeEveryTime) {
    int built = 0;
    Template recipe("web", [&](SceneObject& root) {
        ++built;
        auto& picture = runtime().CreateObject("picture", &root);
        auto& marker = root.Add<Marker>();
        marker.value = 7;
        marker.target = Ref<SceneObject>(picture);
        // Fields set inside the recipe are therefore in place by the time OnCreated runs.
        EXPECT_EQ(marker.createdCalls, 0) << "created only once the recipe is done";
    });
    auto first = runtime().Spawn(recipe);
    auto second = runtime().Spawn(recipe);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(built, 2);
    auto* firstMarker = first->Find<Marker>();
    auto* secondMarker = second->Find<Marker>();
    EXPECT_EQ(firstMarker->createdCalls, 1);
    // Each tree must point at its own picture. A recipe that shared objects between spawns would
    // make both markers name the same one.
    EXPECT_EQ(firstMarker->target.Get(), first->FindChild("picture"));
    EXPECT_EQ(secondMarker->target.Get(), second->FindChild("picture"));
    // A template without a recipe builds nothing and gives back an empty reference.
    EXPECT_FALSE(runtime().Spawn(Template()));
}

TEST_F(SceneObjectTest, CopyingALiveObjectCopiesItsTreeAndFieldValues) {
    auto& original = runtime().CreateObject("original");
    original.SetTag("Bandit");
    original.SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto& marker = original.Add<Marker>();
    marker.value = 42;
    auto& child = runtime().CreateObject("child", &original);
    child.Hide();

    auto copy = runtime().Copy(original);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), &original);
    EXPECT_EQ(copy->Tag(), "Bandit");
    EXPECT_EQ(copy->LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
    auto* copiedMarker = copy->Find<Marker>();
    ASSERT_NE(copiedMarker, nullptr);
    EXPECT_NE(copiedMarker, &marker);
    EXPECT_EQ(copiedMarker->value, 42);
    EXPECT_EQ(copiedMarker->createdCalls, 2) << "the copied count, then its own creation";
    ASSERT_EQ(copy->ChildCount(), 1u);
    // The child's own hidden state is copied along with it, so it doesn't come back shown.
    EXPECT_FALSE(copy->Child(0).IsShownSelf());
}

TEST_F(SceneObjectTest, ReferencesReadEmptyOnceTheirTargetIsDestroyed) {
    auto& object = runtime().CreateObject("o");
    Ref<SceneObject> objectRef(object);
    Ref<Component> componentRef(object.Add<Marker>());
    Ref<Marker> typed = componentRef.As<Marker>();
    EXPECT_TRUE(typed);
    // The cast checks the real type of the component and comes back empty on a mismatch, without
    // throwing.
    EXPECT_FALSE(componentRef.As<Other>());

    runtime().Destroy(object);
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(typed);
    // Testing an emptied reference is harmless, but using it throws, so code that keeps one across
    // frames has to test it first.
    EXPECT_THROW(objectRef->Show(), MissingReferenceError);
}

}  // namespace
}  // namespace silkline::testing
