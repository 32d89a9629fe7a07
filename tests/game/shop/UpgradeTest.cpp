/*
 * Checks the price, level, storage and copying rules of an upgrade on single objects, without
 * building a shop. A live upgrade comes from cloning a template and then initialising the copy,
 * which builds its key and reads its stored level, so a test that needs a level stores it before
 * calling Live. From then on each level change clamps, stores, saves and refreshes the current
 * price.
 */
#include "game/shop/Upgrade.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/game/shop/ShopTest.h"

namespace silkline::testing {
namespace {

using Status = UpgradeButtonStatus;

class UpgradeTest : public ShopTest {
protected:
    // A live copy for shop item 12, as the catalogue makes it.
    Upgrade Live(const Upgrade& upgradeTemplate) {
        // The order matters: Init works on the copy, so its key, level and repaired limits never
        // reach the template.
        Upgrade copy = upgradeTemplate.Clone();
        copy.Init(12);
        return copy;
    }
};

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The prices follow base x (1 + (level + 1)^2) with a base of 200: level 0 gives 200 x 2 = 400 and
// level 4 gives 200 x 26 = 5200.
TEST_F(UpgradeTest, TheDefaultBaseGivesTheFiveLevelPrices) {
    Upgrade upgrade = Live(Upgrade{});
    std::vector<int32_t> prices;
    for (int32_t level = 0; level < 5; ++level)
        prices.push_back(upgrade.GetCurrentPrice(level));
    EXPECT_EQ(prices, (std::vector<int32_t>{400, 1000, 2000, 3400, 5200}));
    EXPECT_EQ(upgrade.GetCurrentPrice(-1), 400) << "the current level, 0 on a first run";
    EXPECT_EQ(upgrade.currentUpgradePrice, 400);
}

struct PriceCase {
    int32_t base;
    int32_t level;
    int32_t price;
};

// PriceOfLevel is static and needs neither store nor shop, so this suite does without the shop
// fixture.
class PriceRuleTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceRuleTest, HeldWithinThe32BitRange) {
    const PriceCase c = GetParam();
    EXPECT_EQ(Upgrade::PriceOfLevel(c.base, c.level), c.price);
}

// Results beyond 32 bits stop at the nearest limit instead of wrapping. For example 7 x (1 +
// 100^2) = 70007 fits, while 1000000 x 10001 is about ten billion and becomes the maximum, or the
// minimum for a negative base.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceRuleTest,
    ::testing::Values(PriceCase{200, 4, 5200}, PriceCase{7, 99, 70007},
                      // 200 x (1 + 100^2) fits; a base just below the limit does not.
                      PriceCase{200, 99, 2000200}, PriceCase{kMax, 0, kMax},
                      PriceCase{1000000, 99, kMax}, PriceCase{-1000000, 99, kMin},
                      // (level + 1)^2 alone would overflow 32 bits here, and 64 bits with the base.
                      PriceCase{1, 65536, kMax}, PriceCase{kMax, kMax, kMax},
                      PriceCase{kMin, kMax, kMin}, PriceCase{0, kMax, 0},
                      // Level -1 is the formula's own value, 1 x base; only the query maps -1.
                      PriceCase{200, -1, 200}));

TEST_F(UpgradeTest, ALargeMaxLvlDoesNotWrapTheCurrentPrice) {
    // The key contains "Upgrade" because that is the name of an upgrade that has not been given
    // one.
    store().SetInt("ShopItem12_Upgrade_LVL", 99);
    Upgrade big;
    big.maxLvl = 100;
    big.basicUpgradePrice = 1000000;
    Upgrade upgrade = Live(big);
    EXPECT_EQ(upgrade.currentUpgradePrice, kMax);
    EXPECT_EQ(upgrade.GetCurrentPrice(-1), kMax);
}

// With nothing stored, the level starts at minLvl and the levels below it count as bought. For
// minLvl 2, levels 0 and 1 are bought and level 2 is for sale at 200 x (1 + 3^2) = 2000.
TEST_F(UpgradeTest, AFirstRunStartsAtMinLvl) {
    struct Case {
        int32_t minLvl;
        std::vector<Status> statuses;
        int32_t currentPrice;
    };
    const Status A = Status::AvailableForBuy, L = Status::Locked, B = Status::Bought;
    for (const Case& c : {Case{0, {A, L, L, L, L}, 400}, Case{2, {B, B, A, L, L}, 2000}}) {
        Upgrade upgrade = Live(Category("Armor", UpgradeLvlUpType::IncrementLvl, 5, c.minLvl));
        EXPECT_EQ(upgrade.lvl, c.minLvl);
        std::vector<Status> statuses;
        for (int32_t level = 0; level < 5; ++level)
            statuses.push_back(upgrade.UpgradeLvlStatus(level));
        EXPECT_EQ(statuses, c.statuses) << "minLvl " << c.minLvl;
        // Here -1 is not shorthand for the current level, as it is in GetCurrentPrice; it is
        // simply locked.
        EXPECT_EQ(upgrade.UpgradeLvlStatus(-1), Status::Locked);
        EXPECT_EQ(upgrade.currentUpgradePrice, c.currentPrice);
    }
    // This also keeps the loop honest: a key written by the first case would give the second one a
    // stored level.
    EXPECT_FALSE(store().HasKey("ShopItem12_Armor_LVL")) << "initialising writes nothing";
}

TEST_F(UpgradeTest, TheKeyNamesTheShopItemAndTheCategory) {
    Upgrade upgrade = Category("Armor").Clone();
    // The placeholder key stays until Init is given the item's index.
    EXPECT_EQ(upgrade.prefKey, "test");
    upgrade.Init(12);
    EXPECT_EQ(upgrade.prefKey, "ShopItem12_Armor_LVL");
    EXPECT_EQ(upgrade.shopItemIndex, 12);
    Upgrade negative = Category("Armor").Clone();
    // A negative index goes into the key with its sign, so it cannot share a key with item 3.
    negative.Init(-3);
    EXPECT_EQ(negative.prefKey, "ShopItem-3_Armor_LVL");
}

struct ChangeCase {
    const char* name;
    int32_t stored;  // -1: no key
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*change)(Upgrade&);
    int32_t lvl;
};

// Takes only the parameter interface, because UpgradeTest already brings in the test base class
// and TestWithParam would add a second one.
class LevelChangeTest : public UpgradeTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LevelChangeTest, ClampsStoresAndSaves) {
    const ChangeCase c = GetParam();
    if (c.stored >= 0) store().SetInt("ShopItem12_Armor_LVL", c.stored);
    Upgrade upgrade = Live(Category("Armor", UpgradeLvlUpType::IncrementLvl, 5, 1));
    // Taken after the upgrade is live, so that just the change itself is counted.
    const size_t saves = store().SaveCount();
    c.change(upgrade);
    EXPECT_EQ(upgrade.lvl, c.lvl);
    EXPECT_EQ(store().GetInt("ShopItem12_Armor_LVL", -1), c.lvl);
    EXPECT_EQ(store().SaveCount(), saves + 1) << "every change saves, even one that stays put";
    // The cached price must move with the level, otherwise the two ways of asking for the current
    // price would disagree.
    EXPECT_EQ(upgrade.currentUpgradePrice, upgrade.GetCurrentPrice(c.lvl));
    EXPECT_EQ(upgrade.GetCurrentPrice(-1), upgrade.GetCurrentPrice(upgrade.lvl));
}

// The limits are 1 and 5 throughout. Without a key the level starts at 1, so "Up" ends at 2; from
// a stored 9, one step down is 8, which is still clamped to 5. The largest stored value checks
// that adding one does not overflow before the clamp. The names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelChangeTest,
    ::testing::Values(ChangeCase{"Up", -1, [](Upgrade& u) { u.LvlUp(); }, 2},
                      ChangeCase{"UpAtMaxStays", 5, [](Upgrade& u) { u.LvlUp(); }, 5},
                      ChangeCase{"DownAtMinStays", -1, [](Upgrade& u) { u.LvlDown(); }, 1},
                      ChangeCase{"Down", 4, [](Upgrade& u) { u.LvlDown(); }, 3},
                      ChangeCase{"SetBelowMinGivesMin", 3, [](Upgrade& u) { u.SetLvl(-5); }, 1},
                      ChangeCase{"SetAboveMaxGivesMax", 3, [](Upgrade& u) { u.SetLvl(99); }, 5},
                      ChangeCase{"Set", 3, [](Upgrade& u) { u.SetLvl(4); }, 4},
                      // A stored level out of range is clamped by the next change, not before.
                      ChangeCase{"UpFromAboveMax", 9, [](Upgrade& u) { u.LvlUp(); }, 5},
                      ChangeCase{"DownFromAboveMax", 9, [](Upgrade& u) { u.LvlDown(); }, 5},
                      ChangeCase{"UpFromTheTopOfTheRange", kMax, [](Upgrade& u) { u.LvlUp(); }, 5}),
    [](const auto& info) { return info.param.name; });

TEST_F(UpgradeTest, AStoredLevelOutOfRangeIsUsedAsStored) {
    store().SetInt("ShopItem12_Armor_LVL", 9);
    Upgrade upgrade = Live(Category("Armor"));
    EXPECT_EQ(upgrade.lvl, 9);
    // Level 9 is priced as it stands: 200 x (1 + 10^2) = 20200.
    EXPECT_EQ(upgrade.currentUpgradePrice, Upgrade::PriceOfLevel(200, 9));
    EXPECT_EQ(upgrade.UpgradeLvlStatus(4), Status::Bought);
}

TEST_F(UpgradeTest, AMaxLvlBelowMinLvlIsRepairedInTheCopyOnly) {
    // The limits are crossed on purpose, with maxLvl 3 below minLvl 4. Five icons are enough for
    // the repaired limit of 5, so the icon check has nothing to report.
    const Upgrade upgradeTemplate = Category("Armor", UpgradeLvlUpType::IncrementLvl, 3, 4, 5);
    Upgrade upgrade = Live(upgradeTemplate);
    EXPECT_EQ(upgrade.maxLvl, 5);
    EXPECT_EQ(upgradeTemplate.maxLvl, 3);
    EXPECT_EQ(upgrade.lvl, 4);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << "repaired without a message";
}

// Only too few icons are an error: four for five levels is reported, six is accepted, and a
// missing array counts as too short.
TEST_F(UpgradeTest, AShortIconArrayIsReportedAndALongerOneIsNot) {
    Live(Category("Armor", UpgradeLvlUpType::IncrementLvl, 5, 0, 4));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"UpgradeIcons array length must be equal to maxLvl value.\n"
                                       "Upgrade Armor in ShopCore script"});
    // Drops the first report, so that the emptiness check below speaks for the longer array alone.
    log.Clear();
    Live(Category("Armor", UpgradeLvlUpType::IncrementLvl, 5, 0, 6));
    Upgrade noIcons = Category("Bare");
    noIcons.upgradeIcons.reset();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    Live(noIcons);
    EXPECT_EQ(log.Count("UpgradeIcons array length must be equal to maxLvl value.\n"
                        "Upgrade Bare in ShopCore script"),
              1u);
}

// Cloning splits the fields in two: the settings and the level are carried over, while the current
// price, item index and key return to their defaults until Init fills them in.
TEST_F(UpgradeTest, ACloneCarriesTheLevelsAndSharesTheIcons) {
    Upgrade upgradeTemplate = Category("Colour", UpgradeLvlUpType::CustomLvl, 4, 1);
    // Values unlike the defaults, so that a field which is copied can be told from one which is
    // reset.
    upgradeTemplate.lvl = 3;
    upgradeTemplate.basicUpgradePrice = 50;
    upgradeTemplate.currentUpgradePrice = 77;
    upgradeTemplate.shopItemIndex = 8;
    upgradeTemplate.prefKey = "template";
    const Upgrade copy = upgradeTemplate.Clone();
    EXPECT_EQ(copy.lvlUpType, UpgradeLvlUpType::CustomLvl);
    EXPECT_EQ(copy.name, "Colour");
    EXPECT_EQ(copy.lvl, 3);
    EXPECT_EQ(copy.minLvl, 1);
    EXPECT_EQ(copy.maxLvl, 4);
    EXPECT_EQ(copy.basicUpgradePrice, 50);
    // Compares the pointers, not the contents: a change to the array through one upgrade shows in
    // the other.
    EXPECT_EQ(copy.upgradeIcons.get(), upgradeTemplate.upgradeIcons.get()) << "one array";
    EXPECT_EQ(copy.categoryIcon, "");
    EXPECT_EQ(copy.currentUpgradePrice, 0);
    EXPECT_EQ(copy.shopItemIndex, 0);
    EXPECT_EQ(copy.prefKey, "test");
}

}  // namespace
}  // namespace silkline::testing
