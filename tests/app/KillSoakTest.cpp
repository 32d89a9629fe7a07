#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scenes/demo/RunCounter.h"
#include "tests/app/GameProcess.h"
#include "tests/platform/store/StoreFiles.h"
#include "tests/platform/store/TempDirectory.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What a run printed that must never go backwards: the platform demo's run count, and every
// balance the economy reported. The texts around them may change; these numbers stay.
struct Printed {
    std::optional<long long> run;
    std::vector<long long> balances;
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

// The store as the killed game left it, checked on a copy so that the next run finds exactly
// that: its integrity, and the value of a key (nullopt when there is none).
struct StoreState {
    std::string integrity;
    std::optional<long long> runs;
    std::optional<long long> balance;
};

StoreState Inspect(const fs::path& data) {
    TempDirectory copy;
    const fs::path file = data / "settings.db";
    StoreState state;
    if (!fs::exists(file)) return {"ok", {}, {}};
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (fs::exists(WithSuffix(file, suffix)))
            fs::copy_file(WithSuffix(file, suffix),
                          WithSuffix(copy.Path() / "settings.db", suffix));
    }
    RawDatabase db(copy.Path() / "settings.db");
    const auto integrity = db.Column("PRAGMA integrity_check");
    state.integrity = integrity && !integrity->empty() ? integrity->front() : "(no answer)";
    auto value = [&](const std::string& key) -> std::optional<long long> {
        const auto found = db.Column("SELECT value FROM settings WHERE key = '" + key + "'");
        if (!found || found->empty()) return std::nullopt;
        return std::stoll(found->front());
    };
    state.runs = value(RunCounter::kKey);
    state.balance = value("shopcurrency");
    return state;
}

long EnvironmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// The real game, killed (SIGKILL) at random moments of its run, again and again on one data
// directory. SILKLINE_KILLS sets how many times (100 by default; the long run is 1,000).
TEST(GameKillSoakTest, NothingPrintedGoesBackwardsAndTheStoreStaysWhole) {
    const long kills = EnvironmentNumber("SILKLINE_KILLS", 100);
    const unsigned seed =
        static_cast<unsigned>(EnvironmentNumber("SILKLINE_KILL_SEED", std::random_device{}()));
    SCOPED_TRACE("SILKLINE_KILL_SEED=" + std::to_string(seed));
    TempDirectory directory;
    const fs::path data = directory.Path() / "data";
    const auto began = Clock::now();

    // Whole runs first: they say how long a run takes (the shortest of them, so that most kills
    // land within a run), and that it prints what is checked.
    Clock::duration length = Clock::duration::max();
    Printed first;
    for (int i = 0; i < 3; ++i) {
        const GameRun whole = GameProcess(data, directory.Path()).Finish();
        ASSERT_TRUE(whole.Exited(0)) << whole.err;
        first = Parse(whole);
        ASSERT_TRUE(first.run) << whole.out;
        ASSERT_FALSE(first.balances.empty()) << whole.out;
        length = std::min(length, whole.took);
    }

    long long lastRun = *first.run;
    long long lastBalance = first.balances.back();
    long midRun = 0;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> moment(0, length.count());
    for (long kill = 1; kill <= kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const GameRun run =
            GameProcess(data, directory.Path()).Finish(Clock::duration(moment(random)));
        ASSERT_TRUE(run.Killed() || run.Exited(0)) << "status " << run.status << "\n" << run.err;
        ASSERT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
        if (run.Killed()) ++midRun;

        const Printed printed = Parse(run);
        if (printed.run) {
            ASSERT_GT(*printed.run, lastRun) << run.out;
            lastRun = *printed.run;
        }
        if (!printed.balances.empty()) {
            ASSERT_GE(printed.balances.front(), lastBalance) << run.out;
            lastBalance = printed.balances.back();
        }
        // What was printed had been committed before it was printed.
        const StoreState store = Inspect(data);
        ASSERT_EQ(store.integrity, "ok");
        ASSERT_GE(store.runs.value_or(0), lastRun);
        ASSERT_GE(store.balance.value_or(0), lastBalance);
    }

    const GameRun last = GameProcess(data, directory.Path()).Finish();
    ASSERT_TRUE(last.Exited(0)) << last.err;
    const Printed end = Parse(last);
    ASSERT_TRUE(end.run);
    EXPECT_GT(*end.run, lastRun);
    ASSERT_FALSE(end.balances.empty());
    EXPECT_GE(end.balances.front(), lastBalance);

    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf(
        "%ld kills (%ld during the run, %ld after it ended) in %.1f s; a whole run takes "
        "%.1f ms; run count up to %lld, balance up to %lld; integrity ok after every kill\n",
        kills, midRun, kills - midRun, seconds,
        std::chrono::duration<double, std::milli>(length).count(), *end.run, end.balances.back());
}

}  // namespace
}  // namespace silkline::testing
