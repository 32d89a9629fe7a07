#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "scenes/demo/RunCounter.h"
#include "tests/app/GameProcess.h"
#include "tests/platform/store/StoreFiles.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What a run printed: the platform demo's run count, every balance the economy reported, and
// whether it got as far as the shop, where coins are spent. The texts around the numbers may
// change as the game grows; the numbers stay.
struct Printed {
    std::optional<long long> run;
    std::vector<long long> balances;
    bool spending = false;
};

// The number right after `prefix` in `line`, and where it ends.
std::optional<std::pair<long long, size_t>> NumberAfter(const std::string& line,
                                                        std::string_view prefix, size_t from = 0) {
    const size_t at = line.find(prefix, from);
    if (at == std::string::npos) return std::nullopt;
    size_t end = at + prefix.size();
    long long value = 0;
    const size_t digits = end;
    for (; end < line.size() && line[end] >= '0' && line[end] <= '9'; ++end)
        value = value * 10 + (line[end] - '0');
    if (end == digits) return std::nullopt;
    return std::make_pair(value, end);
}

Printed Parse(const GameRun& run) {
    Printed printed;
    for (const std::string& line : run.Lines()) {
        if (line.starts_with("Shop: opened")) printed.spending = true;
        if (auto runs = NumberAfter(line, "This is run number ")) {
            printed.run = runs->first;
        } else if (auto currency = NumberAfter(line, "Currency: ")) {
            printed.balances.push_back(currency->first);
        } else if (auto before = NumberAfter(line, "balance ")) {
            printed.balances.push_back(before->first);
            if (auto after = NumberAfter(line, " -> ", before->second))
                printed.balances.push_back(after->first);
        }
    }
    return printed;
}

// Keys whose value only ever grows: the run count, and unlocks and purchases (1 once made).
bool OnlyGrows(const std::string& key) {
    return key == RunCounter::kKey || key.starts_with("lockitem_") || key.ends_with("_quantity") ||
           key.ends_with("_Bought");
}

// The store as the killed game left it, read from a copy so that the next run finds exactly
// what the killed one left.
struct StoreState {
    std::string integrity = "ok";
    std::map<std::string, std::string> values;
    uintmax_t walBytes = 0;

    long long Number(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? 0 : std::stoll(found->second);
    }
};

StoreState Inspect(const fs::path& data) {
    StoreState state;
    const fs::path file = data / "settings.db";
    if (!fs::exists(file)) return state;
    std::error_code error;
    state.walBytes = fs::file_size(WithSuffix(file, "-wal"), error);
    if (error) state.walBytes = 0;
    TempDirectory copy;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (fs::exists(WithSuffix(file, suffix)))
            fs::copy_file(WithSuffix(file, suffix),
                          WithSuffix(copy.Path() / "settings.db", suffix));
    }
    RawDatabase db(copy.Path() / "settings.db");
    const auto integrity = db.Column("PRAGMA integrity_check");
    state.integrity = integrity && !integrity->empty() ? integrity->front() : "(no answer)";
    const auto keys = db.Column("SELECT key FROM settings ORDER BY key");
    const auto values = db.Column("SELECT value FROM settings ORDER BY key");
    if (keys && values && keys->size() == values->size()) {
        for (size_t i = 0; i < keys->size(); ++i)
            state.values[(*keys)[i]] = (*values)[i];
    }
    return state;
}

// Nothing that one state of the store held is missing from the next, and no value that only
// grows went down.
void ExpectNothingLost(const StoreState& before, const StoreState& after) {
    for (const auto& [key, value] : before.values) {
        auto found = after.values.find(key);
        ASSERT_NE(found, after.values.end()) << "\"" << key << "\" vanished";
        if (OnlyGrows(key)) {
            ASSERT_GE(std::stoll(found->second), std::stoll(value)) << "\"" << key << "\"";
        }
    }
}

long EnvironmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// The real game, killed (SIGKILL) at random moments of its run, again and again on one data
// directory, and now and then on a fresh one, so that kills land in a first run too, while the
// store is being made. SILKLINE_KILLS sets how many times (100 by default; the long run is
// 1,000).
TEST(GameKillSoakTest, NothingPrintedGoesBackwardsAndTheStoreStaysWhole) {
    const long kills = EnvironmentNumber("SILKLINE_KILLS", 100);
    const unsigned seed =
        static_cast<unsigned>(EnvironmentNumber("SILKLINE_KILL_SEED", std::random_device{}()));
    SCOPED_TRACE("SILKLINE_KILL_SEED=" + std::to_string(seed));
    TempDirectory directory;
    const auto began = Clock::now();

    // Whole runs first, on a directory of their own: they say how long a run takes (the
    // shortest of them, so that most kills land within a run), and that it prints what is
    // checked.
    Clock::duration length = Clock::duration::max();
    for (int i = 0; i < 3; ++i) {
        const GameRun whole = GameProcess(directory.Path() / "measure", directory.Path()).Finish();
        ASSERT_TRUE(whole.Exited(0)) << whole.err;
        const Printed printed = Parse(whole);
        ASSERT_TRUE(printed.run) << whole.out;
        ASSERT_FALSE(printed.balances.empty()) << whole.out;
        length = std::min(length, whole.took);
    }

    // Every tenth kill starts over on a fresh directory.
    constexpr long kKillsPerDirectory = 10;
    fs::path data;
    long long lastRun = 0;
    StoreState store;
    long midRun = 0;
    long firstRuns = 0;
    uintmax_t largestWal = 0;
    long long highestBalance = 0;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> moment(0, length.count());
    for (long kill = 1; kill <= kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const bool firstRun = (kill - 1) % kKillsPerDirectory == 0;
        if (firstRun) {
            data = directory.Path() / ("data." + std::to_string(kill));
            lastRun = 0;
            store = StoreState();
        }
        const GameRun run =
            GameProcess(data, directory.Path()).Finish(Clock::duration(moment(random)));
        ASSERT_TRUE(run.Killed() || run.Exited(0)) << "status " << run.status << "\n" << run.err;
        ASSERT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
        if (run.Killed()) ++midRun;
        if (run.Killed() && firstRun) ++firstRuns;

        // The run started from what the last one left: its count one higher, its balance no
        // lower (the web-shooter only adds before anything is spent).
        const Printed printed = Parse(run);
        if (printed.run) {
            ASSERT_GT(*printed.run, lastRun) << run.out;
            lastRun = *printed.run;
        }
        if (!printed.balances.empty()) {
            ASSERT_GE(printed.balances.front(), store.Number("shopcurrency")) << run.out;
            highestBalance = std::max(highestBalance, printed.balances.back());
        }

        // What was printed had been committed before it was printed, and nothing that was
        // stored before is gone.
        const StoreState after = Inspect(data);
        ASSERT_EQ(after.integrity, "ok");
        ASSERT_LE(after.walBytes, static_cast<uintmax_t>(SqliteStore::kWalCapBytes));
        largestWal = std::max(largestWal, after.walBytes);
        ExpectNothingLost(store, after);
        ASSERT_GE(after.Number(RunCounter::kKey), lastRun);
        if (!printed.balances.empty() && !printed.spending) {
            ASSERT_GE(after.Number("shopcurrency"), printed.balances.back()) << run.out;
        }
        store = after;
    }

    const GameRun last = GameProcess(data, directory.Path()).Finish();
    ASSERT_TRUE(last.Exited(0)) << last.err;
    const Printed end = Parse(last);
    ASSERT_TRUE(end.run);
    EXPECT_GT(*end.run, lastRun);
    ASSERT_FALSE(end.balances.empty());
    EXPECT_GE(end.balances.front(), store.Number("shopcurrency"));
    EXPECT_EQ(Inspect(data).Number("shopcurrency"), end.balances.back());

    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf(
        "%ld kills (%ld during the run, %ld of them in a first run, %ld after it ended) in %.1f "
        "s; a whole run takes %.1f ms; run count up to %lld, balance up to %lld; %zu keys; "
        "integrity ok after every kill; the -wal at most %ju KiB (cap %lld KiB)\n",
        kills, midRun, firstRuns, kills - midRun, seconds,
        std::chrono::duration<double, std::milli>(length).count(), *end.run, highestBalance,
        store.values.size(), largestWal / 1024,
        static_cast<long long>(SqliteStore::kWalCapBytes / 1024));
}

}  // namespace
}  // namespace silkline::testing
