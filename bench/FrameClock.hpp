// Times frames one by one, wall clock and the CPU of the whole process (the rasteriser's threads
// included), and reports them as google-benchmark counters: the median frame, its share of the
// 16.7 ms a frame may take at 60 fps and the CPU one frame costs.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace bench_support {

constexpr double kFrameMs = 1000.0 / 60;

class FrameClock {
public:
    explicit FrameClock(benchmark::State& state) : state_(state) {
        frames_.reserve(static_cast<std::size_t>(state.max_iterations));
    }

    void start() {
        wallStart_ = std::chrono::steady_clock::now();
        cpuStart_ = processCpuMs();
    }
    // Ends a frame begun with start(): it becomes the iteration's manual time.
    void stop() {
        const std::chrono::duration<double, std::milli> wall =
            std::chrono::steady_clock::now() - wallStart_;
        cpuMs_ += processCpuMs() - cpuStart_;
        frames_.push_back(wall.count());
        state_.SetIterationTime(wall.count() / 1000);
    }

    // medianMs, frameShare (percent of 16.7 ms, by the median) and cpuMs (per frame).
    void report() {
        if (frames_.empty()) return;
        std::vector<double> sorted = frames_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        state_.counters["medianMs"] = median;
        state_.counters["frameShare"] = 100 * median / kFrameMs;
        state_.counters["cpuMs"] = cpuMs_ / static_cast<double>(n);
    }

private:
    static double processCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
    }

    benchmark::State& state_;
    std::vector<double> frames_;
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_ = 0;
    double cpuMs_ = 0;
};

}  // namespace bench_support
