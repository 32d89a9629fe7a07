// "game 1" played by its autoplay in its portrait window (540 x 960), drawn through SDL's offscreen
// driver: the time each frame takes, the time from starting the program to its first frame on
// screen, and the most memory the process held. The game runs as its own process, exactly as a
// player starts it, so that start-up and peak memory are the program's own.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchGoals.h"

namespace silkline {
namespace {

namespace fs = std::filesystem;

// Through the web-shooter's super shot and well into the ads: about 25 seconds of play.
constexpr int kFrames = 1500;

struct RunResult {
    bool ok = false;
    double firstFrameMs = -1.0;
    std::vector<float> frameMs;
    double peakRssMb = 0.0;
};

RunResult RunGame(const fs::path& work) {
    RunResult result;
    const fs::path timing = work / "timing.txt";
    const fs::path data = work / "data";
    fs::remove_all(data);
    const std::string frames = std::to_string(kFrames);
    const auto start = std::chrono::steady_clock::now();
    const std::string origin = std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
    const pid_t child = fork();
    if (child == 0) {
        setenv("SILKLINE_EXEC_STEADY_NS", origin.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        // The autoplay's report is not what is measured here.
        if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
        if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
        execl(SILKLINE_BINARY, SILKLINE_BINARY, "--autoplay", "--frames", frames.c_str(),
              "--timing", timing.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) return result;
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return result;
    }
    // ru_maxrss is in kilobytes on Linux.
    result.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream in(timing);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "first_frame_ms") {
            words >> result.firstFrameMs;
        } else if (key == "frame_ms") {
            float ms = 0.0f;
            while (words >> ms)
                result.frameMs.push_back(ms);
        }
    }
    result.ok = result.firstFrameMs >= 0.0 && !result.frameMs.empty();
    return result;
}

double Percentile(std::vector<float> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1,
                               static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

void BM_WindowAutoplay(benchmark::State& state) {
    const fs::path work =
        fs::temp_directory_path() / ("silkline-window-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::vector<float> frames;
    double firstFrame = 0.0, peak = 0.0;
    int runs = 0;
    for (auto _ : state) {
        RunResult run = RunGame(work);
        if (!run.ok) {
            state.SkipWithError("the game did not finish its run");
            break;
        }
        frames.insert(frames.end(), run.frameMs.begin(), run.frameMs.end());
        // The worst start and the most memory of all runs: a goal must hold every time.
        firstFrame = std::max(firstFrame, run.firstFrameMs);
        peak = std::max(peak, run.peakRssMb);
        ++runs;
    }
    fs::remove_all(work);
    if (runs == 0) return;
    state.counters["frame_ms_median"] = Percentile(frames, 0.5);
    state.counters["frame_ms_p99"] = Percentile(frames, 0.99);
    state.counters["frame_ms_max"] = Percentile(frames, 1.0);
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["peak_rss_mb"] = peak;
    state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_WindowAutoplay)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

using bench::BenchGoals;
const bool kFrameMedian =
    BenchGoals::Counter("window frame time, median (ms)",
                        "BM_WindowAutoplay/iterations:3/real_time", "frame_ms_median", -1.0);
const bool kFrameGoal =
    BenchGoals::Counter("window frame time, 99th percentile (ms)",
                        "BM_WindowAutoplay/iterations:3/real_time", "frame_ms_p99", 16.7);
const bool kStartGoal =
    BenchGoals::Counter("exec to first frame on screen (ms)",
                        "BM_WindowAutoplay/iterations:3/real_time", "first_frame_ms", 400.0);
const bool kMemoryGoal = BenchGoals::Counter(
    "peak resident memory (MB)", "BM_WindowAutoplay/iterations:3/real_time", "peak_rss_mb", 150.0);

}  // namespace
}  // namespace silkline
