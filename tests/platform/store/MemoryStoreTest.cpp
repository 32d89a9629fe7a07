/*
 * Checks that the in-memory store counts calls to Save and can show which type each key holds.
 */
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace silkline {
namespace {

TEST(MemoryStoreTest, CountsSavesAndShowsWhatEachKeyHolds) {
    MemoryStore store;
    EXPECT_EQ(store.SaveCount(), 0u);
    store.SetInt("b", 1);
    store.SetString("a", "x");
    store.SetString("c", "y");
    // Replaces the string, so "c" ends up holding an integer alone.
    store.SetInt("c", 3);
    EXPECT_EQ(store.SaveCount(), 0u);
    store.Save();
    // Counted although nothing changed since the first Save.
    store.Save();
    EXPECT_EQ(store.SaveCount(), 2u);

    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(store.HoldsString("a"));
    EXPECT_FALSE(store.HoldsInt("a"));
    EXPECT_TRUE(store.HoldsInt("c"));
    EXPECT_FALSE(store.HoldsString("c"));
    EXPECT_FALSE(store.HoldsInt("missing"));
    EXPECT_FALSE(store.HoldsString("missing"));
}

}  // namespace
}  // namespace silkline
