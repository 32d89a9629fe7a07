// Runs every benchmark, then prints each measured operation against its plain equivalent from the
// same run as a ratio of time per item.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// (measured, plain equivalent) by benchmark name.
const std::vector<std::pair<std::string, std::string>> kPairs = {
    {"BM_FrameLoop_UpdatingComponents", "BM_FrameLoop_PlainVirtualCalls"},
    {"BM_Event_Raise10Handlers", "BM_Event_Call10StdFunctions"},
    {"BM_Routine_ResumeAfterOneFrame", "BM_Routine_ResumeBareCoroutine"},
    {"BM_StoreSet_Sqlite", "BM_StoreSet_RawUpsert"},
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            double seconds = run.GetAdjustedRealTime() *
                             benchmark::GetTimeUnitMultiplier(run.time_unit) *
                             static_cast<double>(run.iterations);
            auto items = run.counters.find("items_per_second");
            double count = items != run.counters.end() && items->second.value > 0
                               ? items->second.value * seconds
                               : static_cast<double>(run.iterations);
            perItem_[run.benchmark_name()] = seconds / count;
        }
    }

    void PrintRatios() const {
        std::printf("\n%-36s %-34s %12s %12s %8s\n", "measured", "plain equivalent", "ns/item",
                    "plain ns", "ratio");
        for (const auto& [measured, plain] : kPairs) {
            auto a = perItem_.find(measured);
            auto b = perItem_.find(plain);
            if (a == perItem_.end() || b == perItem_.end()) continue;
            std::printf("%-36s %-34s %12.2f %12.2f %8.2f\n", measured.c_str(), plain.c_str(),
                        a->second * 1e9, b->second * 1e9, a->second / b->second);
        }
    }

private:
    std::map<std::string, double> perItem_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
