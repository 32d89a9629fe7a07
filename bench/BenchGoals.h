#pragma once

#include <map>
#include <string>
#include <vector>

namespace silkline::bench {

// What a benchmark must show: either its time per item against a baseline's from the same run
// (a ratio), or one of its counters. Register goals at namespace scope next to the benchmarks
// they judge:
//
//     const bool kStoreGoal = BenchGoals::Ratio("store set / raw prepared upsert",
//                                               "BM_StoreSet_Sqlite",
//                                               "BM_StoreSet_RawUpsert", 1.3);
//
// Benchmark names are as Google Benchmark reports them ("BM_Name/10000"). A goal holds when its
// value is at most `atMost`; a negative bound prints the value for information only.
class BenchGoals {
public:
    // Time per item of `measured` over that of `baseline`.
    static bool Ratio(std::string label, std::string measured, std::string baseline, double atMost);
    // The value of one counter of `measured`.
    static bool Counter(std::string label, std::string measured, std::string counter,
                        double atMost);

    // Remembers what one finished benchmark measured; of several repetitions, the fastest.
    static void Record(const std::string& name, double secondsPerItem,
                       const std::map<std::string, double>& counters);

    // One line per goal: its value, its bound and whether it passes or by how much it falls
    // short. Goals whose benchmarks did not run (a filter) are left out. Returns the number of
    // goals that fell short.
    static int Print();

private:
    struct Entry {
        std::string label;
        std::string measured;
        // Empty for a counter goal.
        std::string baseline;
        std::string counter;
        double atMost;
    };
    struct Measured {
        double secondsPerItem = 0.0;
        std::map<std::string, double> counters;
    };
    static std::vector<Entry>& Goals();
    static std::map<std::string, Measured>& Results();
};

}  // namespace silkline::bench
