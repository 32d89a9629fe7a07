/*
 * Collects goals and measurements in two separate tables and joins them by benchmark name only
 * when printing. Goals arrive through Ratio and Counter during static initialisation, measurements
 * through Record while the benchmarks run. Print therefore has to come last, and a goal whose name
 * matches no recorded benchmark gets no line.
 */
#include "bench/BenchGoals.h"

#include <cstdio>
#include <utility>

namespace silkline::bench {

// A function-local static is built on first use, so goals registered by other source files' static
// initialisers find the list ready.
std::vector<BenchGoals::Entry>& BenchGoals::Goals() {
    static std::vector<Entry> goals;
    return goals;
}

std::map<std::string, BenchGoals::Measured>& BenchGoals::Results() {
    static std::map<std::string, Measured> results;
    return results;
}

// The constant true lets a namespace-scope constant hold the call and lets calls be chained with
// &&.
bool BenchGoals::Ratio(std::string label, std::string measured, std::string baseline,
                       double atMost) {
    Goals().push_back({std::move(label), std::move(measured), std::move(baseline), {}, atMost});
    return true;
}

// The empty baseline tells Print to read a counter instead of dividing two times.
bool BenchGoals::Counter(std::string label, std::string measured, std::string counter,
                         double atMost) {
    Goals().push_back({std::move(label), std::move(measured), {}, std::move(counter), atMost});
    return true;
}

void BenchGoals::Record(const std::string& name, double secondsPerItem,
                        const std::map<std::string, double>& counters) {
    // Repetitions of one benchmark keep their fastest run: noise from other processes only ever
    // adds time.
    auto [it, added] = Results().try_emplace(name, Measured{secondsPerItem, counters});
    // Time and counters are replaced together so that both come from one run: times of 2.0, 1.5
    // and 1.8 leave the 1.5 run.
    if (!added && secondsPerItem < it->second.secondsPerItem)
        it->second = {secondsPerItem, counters};
}

int BenchGoals::Print() {
    const auto& results = Results();
    int short_ = 0;
    bool header = false;
    for (const Entry& goal : Goals()) {
        auto measured = results.find(goal.measured);
        if (measured == results.end()) continue;
        double value = 0.0;
        if (goal.baseline.empty()) {
            auto counter = measured->second.counters.find(goal.counter);
            if (counter == measured->second.counters.end()) continue;
            value = counter->second;
        } else {
            auto baseline = results.find(goal.baseline);
            // A baseline without a positive time can't be divided by, so its goal is skipped.
            if (baseline == results.end() || baseline->second.secondsPerItem <= 0.0) continue;
            value = measured->second.secondsPerItem / baseline->second.secondsPerItem;
        }
        if (!header) {
            std::printf("\n%-60s %8s %10s  %s\n", "goal", "value", "bound", "verdict");
            header = true;
        }
        std::string verdict;
        char bound[32] = "";
        if (goal.atMost < 0.0) {
            verdict = "for information";
        } else {
            std::snprintf(bound, sizeof bound, "<= %.2f", goal.atMost);
            if (value <= goal.atMost) {
                verdict = "pass";
            } else {
                ++short_;
                char by[64];
                // A value of 1.56 against a bound of 1.3 falls short by 20%; a bound of zero
                // allows no percentage.
                if (goal.atMost > 0.0) {
                    std::snprintf(by, sizeof by, "falls short by %.0f%%",
                                  (value / goal.atMost - 1.0) * 100.0);
                } else {
                    std::snprintf(by, sizeof by, "falls short");
                }
                verdict = by;
            }
        }
        std::printf("%-60s %8.2f %10s  %s\n", goal.label.c_str(), value, bound, verdict.c_str());
    }
    return short_;
}

}  // namespace silkline::bench
