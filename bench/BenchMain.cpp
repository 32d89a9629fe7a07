// Runs every benchmark, then prints each goal of bench/BenchGoals against what this run measured.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/BenchGoals.h"

namespace {

// Prints the usual console table and hands each measured run to BenchGoals under the full name
// that goals refer to.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates such as mean and median are skipped, since Record picks the fastest
            // repetition itself.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            double seconds = run.GetAdjustedRealTime() *
                             benchmark::GetTimeUnitMultiplier(run.time_unit) *
                             static_cast<double>(run.iterations);
            // Without a positive items_per_second, each iteration counts as one item.
            auto items = run.counters.find("items_per_second");
            double count = items != run.counters.end() && items->second.value > 0
                               ? items->second.value * seconds
                               : static_cast<double>(run.iterations);
            std::map<std::string, double> counters;
            for (const auto& [name, counter] : run.counters)
                counters[name] = counter.value;
            silkline::bench::BenchGoals::Record(run.benchmark_name(), seconds / count, counters);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Initialize removes the flags it knows from argv, so the next line sees only those it didn't.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The reporter fills the results during the run above, so printing has to follow it.
    silkline::bench::BenchGoals::Print();
    benchmark::Shutdown();
    return 0;
}
