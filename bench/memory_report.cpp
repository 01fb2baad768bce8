// Peak resident memory of the game on a 600-frame headless run, beside the floor that any SDL
// program drawing with Mesa pays: an offscreen window and its GL context alone, presenting 600
// empty frames. Each runs in a child process of its own and its peak is read when it ends. The
// game's own part, the difference, should stay under 30 MB.
//
// A second floor draws one blended, textured quad a frame as well: Mesa's rasteriser compiles
// its shaders with LLVM, and the first textured draw alone brings in megabytes of its code, a
// cost any program that draws a picture pays.
//
//     memory_report [path/to/zorvane]
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr double kBudgetMB = 30;

// The floor: what SDL, the GL driver and an offscreen window with its context take, each frame
// cleared and really rasterised (a pixel read back) before it is presented; with `drawing`, a
// 64-pixel picture is blended onto each frame too.
int runFloor(bool drawing) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 960, 640, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
            : nullptr;
    if (!renderer) return 1;
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    if (!picture) return 1;
    const std::vector<std::uint32_t> pixels(64 * 64, 0x80ff8040);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 64 * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    for (int i = 0; i < kFrames; ++i) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (drawing) {
            const SDL_Rect where{i % 800, 100, 64, 64};
            SDL_RenderCopyEx(renderer, picture, nullptr, &where, i % 360, nullptr, SDL_FLIP_NONE);
        }
        std::uint8_t pixel[4];
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
int runBareFloor() {
    return runFloor(false);
}
int runDrawingFloor() {
    return runFloor(true);
}

// Runs the function or program in a child process; its peak resident memory in MB.
std::optional<double> peakOfChild(const std::vector<std::string>& program, int (*inProcess)()) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        if (inProcess) _exit(inProcess());
        std::vector<char*> argv;
        for (const auto& a : program) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The game's console goes nowhere: only the figures are wanted here.
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
    const std::string game = argc > 1 ? argv[1] : ZORVANE_BINARY;
    char dataTemplate[] = "/tmp/zorvane-memory-XXXXXX";
    const char* dataDir = mkdtemp(dataTemplate);
    if (!dataDir) {
        std::fprintf(stderr, "memory_report: no temporary folder\n");
        return 1;
    }

    const auto floor = peakOfChild({}, runBareFloor);
    const auto drawingFloor = peakOfChild({}, runDrawingFloor);
    const auto ours = peakOfChild({game, "--headless", "--fixed-step", "--frames",
                                   std::to_string(kFrames), "--data-dir", dataDir},
                                  nullptr);
    std::filesystem::remove_all(dataDir);
    if (!floor || !drawingFloor || !ours) {
        std::fprintf(stderr, "memory_report: the %s run failed\n",
                     !floor || !drawingFloor ? "floor" : "game's");
        return 1;
    }
    const double own = *ours - *floor;
    std::printf("peak resident memory over %d headless frames at 960 x 640\n", kFrames);
    std::printf("  SDL + Mesa floor (window and GL context alone): %7.1f MB\n", *floor);
    std::printf("  the same drawing one picture a frame:           %7.1f MB\n", *drawingFloor);
    std::printf("  the game:                                      %7.1f MB\n", *ours);
    std::printf("  the game's own part:                           %7.1f MB (budget %.0f MB: %s)\n",
                own, kBudgetMB, own < kBudgetMB ? "within" : "over");
    std::printf("  above the floor that draws a picture:          %7.1f MB\n",
                *ours - *drawingFloor);
    return own < kBudgetMB ? 0 : 2;
}
