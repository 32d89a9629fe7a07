/*
 * Tests the memory behind components, first on a bare pool and then through the runtime. The pool
 * hands out fixed-size slots from blocks, reuses freed slots and gives its blocks back once the
 * last slot is freed. The runtime tests create and destroy many components around one that stays,
 * and check that its address and contents hold.
 */
#include "platform/core/ComponentPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

TEST(ComponentPoolTest, SlotsKeepTheirPlaceAndAFreedOneIsTheNextHandedOut) {
    ComponentPool pool(56, 8);
    void* first = pool.Allocate();
    std::vector<void*> many;
    for (int i = 0; i < 5000; ++i)  // several blocks
        many.push_back(pool.Allocate());
    std::set<void*> distinct(many.begin(), many.end());
    distinct.insert(first);
    EXPECT_EQ(distinct.size(), 5001u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 0u) << "blocks start on a cache line";
    EXPECT_EQ(static_cast<char*>(many[1]) - static_cast<char*>(many[0]), 56)
        << "made one after another, side by side";

    pool.Free(many[100]);
    // The slot freed last comes back first, so the vector again lists slots that are all in use
    // and can be freed once each.
    EXPECT_EQ(pool.Allocate(), many[100]);
    for (void* slot : many)
        pool.Free(slot);
    // first is still out, and that one slot is enough to keep several blocks. They go when the
    // count reaches zero.
    EXPECT_GT(pool.Blocks(), 1u);
    pool.Free(first);
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(pool.Blocks(), 0u) << "an empty pool keeps no memory";
    void* again = pool.Allocate();
    EXPECT_EQ(pool.Blocks(), 1u);
    pool.Free(again);
}

class Big : public Component {
public:
    // The 32-byte alignment is stricter than a plain double needs, so a pool that ignored alignof
    // would show up.
    alignas(32) double values[6] = {};
};

class ComponentMemoryTest : public PlatformTest {};

TEST_F(ComponentMemoryTest, ComponentsKeepTheirAddressAndTheirAlignmentWhileOthersComeAndGo) {
    auto& object = runtime().CreateObject("holder");
    Big& kept = object.Add<Big>();
    kept.values[5] = 7.0;
    for (int round = 0; round < 3; ++round) {
        std::vector<Ref<SceneObject>> crowd;
        for (int i = 0; i < 2000; ++i) {
            auto& other = runtime().CreateObject("crowd");
            EXPECT_EQ(reinterpret_cast<uintptr_t>(&other.Add<Big>()) % alignof(Big), 0u);
            crowd.emplace_back(other);
        }
        for (auto& other : crowd)
            runtime().Destroy(*other);
        // Destroy takes effect by the end of a frame; this step frees the crowd's slots for the
        // next round to reuse.
        Step();
    }
    EXPECT_EQ(object.Find<Big>(), &kept);
    EXPECT_EQ(kept.values[5], 7.0);
    EXPECT_EQ(runtime().ObjectCount(), 1u);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(ComponentMemoryTest, AStalePointerIntoThePoolIsCaughtUnderTheSanitizer) {
    // Another of its class keeps the pool's block, so the stale slot is one the pool still holds.
    runtime().CreateObject("kept").Add<Big>();
    auto& big = runtime().CreateObject("gone").Add<Big>();
    double* stale = &big.values[0];
    runtime().DestroyNow(big.Object());
    Step();  // released at the end of the frame
    // The statement runs in a child process, which the sanitizer ends. The volatile read keeps the
    // compiler from dropping the access.
    EXPECT_DEATH(
        {
            volatile double read = *stale;
            (void)read;
        },
        "use-after-poison");
}
#endif

}  // namespace
}  // namespace silkline::testing
