#include "platform/core/HandleTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "tests/support/platform/AllocationCounter.h"

namespace silkline::testing {
namespace {

TEST(HandleTableTest, AReleasedHandleStaysDeadWhenItsSlotIsTakenAgain) {
    Handle first = HandleTable::Acquire();
    EXPECT_TRUE(first.IsLive());
    HandleTable::Release(first);
    EXPECT_FALSE(first.IsLive());

    // The table hands the freed slot out again; the old handle must not come back to life, and
    // releasing it again must not end the new life.
    std::vector<Handle> next;
    for (int i = 0; i < 8; ++i)
        next.push_back(HandleTable::Acquire());
    HandleTable::Release(first);
    for (const Handle& handle : next) {
        EXPECT_TRUE(handle.IsLive());
        EXPECT_FALSE(handle == first);
        HandleTable::Release(handle);
    }
    EXPECT_FALSE(first.IsLive());
    EXPECT_FALSE(Handle().IsLive()) << "a default handle names nothing";
    HandleTable::Release(Handle());
}

TEST(HandleTableTest, AssetsTrackedOutsideAnyRuntimeAndFromOtherThreads) {
    const size_t before = HandleTable::LiveCount();
    auto clip = std::make_unique<Asset>("clip");
    Ref<Asset> ref(*clip);
    EXPECT_EQ(ref.Get(), clip.get());
    clip.reset();
    EXPECT_FALSE(ref);
    EXPECT_THROW(ref->Name(), MissingReferenceError);

    // Loader threads make assets too; every slot they take comes back.
    auto churn = [] {
        for (int i = 0; i < 2000; ++i) {
            Asset asset("loaded");
            Ref<Asset> held(asset);
            if (!held) std::abort();
        }
    };
    std::thread a(churn), b(churn);
    churn();
    a.join();
    b.join();
    EXPECT_EQ(HandleTable::LiveCount(), before);
}

TEST(HandleTableTest, TrackingAnObjectAndCopyingReferencesToItAllocateNothing) {
    { Asset warmUp("warm"); }  // the table's first chunk
    std::vector<Ref<Asset>> refs;
    refs.reserve(100);
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        Asset asset("clip");  // a short name stays inside the string
        refs.emplace_back(asset);
        Ref<Asset> copy = refs.back();
        if (copy.Get() != &asset) ADD_FAILURE();
    }
    EXPECT_EQ(counter.Count(), 0u);
    for (const Ref<Asset>& ref : refs)
        EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace silkline::testing
