// Start-up time and resident memory of the game, measured on the real program: each run starts
// `zorvane --headless --fixed-step` as a child process with an empty documents folder.
//   StartupToFirstFrame: from the process start to the end of a one-frame run (start-up, the
//     first frame and the exit; target under 300 ms).
//   ResidentMemoryAfter600Frames: the child's peak resident set after 600 frames (target under
//     100 MB), as the counter "rss_MB".
// The program is found beside the benchmark's folder (build/<type>/zorvane) or at $ZORVANE_BINARY.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path program() {
    if (const char* path = std::getenv("ZORVANE_BINARY")) return path;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "zorvane";
}

struct Run {
    double seconds = 0;
    double peakResidentMB = 0;
    bool ok = false;
};

Run runGame(int frames) {
    const auto data =
        std::filesystem::temp_directory_path() / ("zorvane-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::vector<std::string> args = {program().string(), "--headless",           "--fixed-step",
                                     "--frames",         std::to_string(frames), "--data-dir",
                                     data.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakResidentMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove_all(data);
    return run;
}

void StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Run run = runGame(1);
        if (!run.ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void ResidentMemoryAfter600Frames(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        const Run run = runGame(600);
        if (!run.ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        peak = std::max(peak, run.peakResidentMB);
        state.SetIterationTime(run.seconds);
    }
    state.counters["rss_MB"] = peak;
}
BENCHMARK(ResidentMemoryAfter600Frames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
