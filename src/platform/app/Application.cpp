#include "platform/app/Application.hpp"

#include <SDL.h>

#include <charconv>
#include <stdexcept>

#include "platform/core/Console.hpp"
#include "platform/files/Folders.hpp"

namespace platform {

namespace {

bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    auto r1 = std::from_chars(text.data(), text.data() + x, w);
    auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (r1.ec != std::errc() || r2.ec != std::errc() || r1.ptr != text.data() + x ||
        r2.ptr != text.data() + text.size() || w <= 0 || h <= 0) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace

std::optional<LaunchOptions> parseLaunchOptions(int argc, char** argv, std::string* error) {
    LaunchOptions options;
    auto fail = [&](const std::string& message) -> std::optional<LaunchOptions> {
        if (error) *error = message;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fixed-step") {
            options.fixedStep = true;
        } else if (arg == "--frames") {
            auto v = value();
            std::uint64_t n = 0;
            if (!v || std::from_chars(v->data(), v->data() + v->size(), n).ec != std::errc()) {
                return fail("--frames needs a whole number");
            }
            options.frames = n;
        } else if (arg == "--screenshot") {
            auto v = value();
            if (!v) return fail("--screenshot needs a file name");
            options.screenshot = *v;
        } else if (arg == "--data-dir") {
            auto v = value();
            if (!v) return fail("--data-dir needs a folder");
            options.dataDir = *v;
        } else if (arg == "--size") {
            auto v = value();
            if (!v || !parseSize(*v, options.width, options.height)) {
                return fail("--size needs WIDTHxHEIGHT");
            }
        } else {
            return fail("unknown option " + arg);
        }
    }
    return options;
}

struct Application::Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

Application::Application(LaunchOptions options) : options_(std::move(options)) {
    std::shared_ptr<Clock> clock;
    if (options_.fixedStep) {
        clock = std::make_shared<VirtualClock>(RealClock().epochSeconds());
    } else {
        clock = std::make_shared<RealClock>();
    }
    runtime_ = std::make_unique<Runtime>(clock);
    if (!options_.dataDir.empty()) {
        runtime_->service<Folders>().setDocumentsDirectory(options_.dataDir);
    }

    if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    }
    window_ = std::make_unique<Window>();
    window_->window =
        SDL_CreateWindow("Zorvane!", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                         options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_->window) {
        throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    }
    window_->renderer = SDL_CreateRenderer(window_->window, -1, 0);

    runtime_->addFrameStep(FramePhase::Input, [this] { pumpEvents(); });
    runtime_->addFrameStep(FramePhase::Draw, [this] {
        if (!window_->renderer) return;
        SDL_SetRenderDrawColor(window_->renderer, 12, 16, 40, 255);
        SDL_RenderClear(window_->renderer);
        SDL_RenderPresent(window_->renderer);
    });
}

Application::~Application() = default;

void Application::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            runtime_->raiseSystemEvent("applicationExit");
            runtime_->quit();
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !suspended_) {
                suspended_ = true;
                runtime_->raiseSystemEvent("applicationSuspend");
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && suspended_) {
                suspended_ = false;
                runtime_->raiseSystemEvent("applicationResume");
            }
        }
    }
}

int Application::run(const std::function<void(Application&)>& entry) {
    if (entry) entry(*this);
    runtime_->raiseSystemEvent("applicationStart");

    if (options_.frames) {
        for (std::uint64_t i = 0; i < *options_.frames && !runtime_->quitRequested(); ++i) {
            if (runtime_->clock().isVirtual()) {
                runtime_->stepFrame();
            } else {
                runtime_->runFrame();
            }
        }
        if (!runtime_->quitRequested()) runtime_->raiseSystemEvent("applicationExit");
        return 0;
    }
    runtime_->runLoop();
    return 0;
}

}  // namespace platform
