/*
 * Runs the program around the runtime: it parses the command line, builds the clock, renderer and
 * stage, and hooks SDL input and drawing into the runtime's frame phases. In each frame the input
 * step drains SDL's queue and sends keys, pointer moves and window changes on, and the draw step
 * later renders the stage and presents it. Positions pass from window coordinates or finger
 * fractions through output pixels to content units before the stage's touches see them. The entry
 * routine runs before the content settings are applied, and the start event follows both.
 */
#include "platform/app/Application.hpp"

#include <SDL.h>

#include <charconv>
#include <stdexcept>

#include <algorithm>

#include "platform/core/Console.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/DataModules.hpp"
#include "platform/display/Stage.hpp"
#include "platform/files/Folders.hpp"
#include "platform/input/Accelerometer.hpp"
#include "platform/input/KeyInput.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/render/Renderer.hpp"

namespace platform {

namespace {

// Each number must fill its whole side of the first 'x' and be above 0: "640x480" passes, while
// "640x" and "640x480x2" fail. The outputs are written only on success, so a failed parse leaves
// the caller's sizes as they were.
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

// Stops at the first bad argument and reports it through error, which may be null. Parsing starts
// at index 1 because argv[0] is the program's name. When an option is repeated, the later value
// replaces the earlier one.
std::optional<LaunchOptions> parseLaunchOptions(int argc, char** argv, std::string* error) {
    LaunchOptions options;
    auto fail = [&](const std::string& message) -> std::optional<LaunchOptions> {
        if (error) *error = message;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option of its own.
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
            // Zero is kept as a real count: "--frames 0" runs no frames, whereas leaving the
            // option out makes run loop until something quits.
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

Application::Application(LaunchOptions options) : options_(std::move(options)) {
    std::shared_ptr<Clock> clock;
    // The virtual clock starts from the real time of day, so dates stay plausible although frames
    // are then stepped rather than timed.
    if (options_.fixedStep) {
        clock = std::make_shared<VirtualClock>(RealClock().epochSeconds());
    } else {
        clock = std::make_shared<RealClock>();
    }
    runtime_ = std::make_unique<Runtime>(clock);
    // An empty folder leaves the directory that the folder service chooses itself.
    if (!options_.dataDir.empty()) {
        runtime_->service<Folders>().setDocumentsDirectory(options_.dataDir);
    }
    installDataModuleReader(*runtime_);

    renderer_ = std::make_unique<Renderer>(
        options_.headless ? Renderer::Mode::Offscreen : Renderer::Mode::Window, options_.width,
        options_.height);
    // The size comes from the renderer, not from the options, because the output in pixels can
    // differ from the size asked for.
    stage().setOutputSize(renderer_->width(), renderer_->height());

    // The steps capture this; they cannot outlive it, since the destructor resets the runtime that
    // holds them.
    runtime_->addFrameStep(FramePhase::Input, [this] { pumpEvents(); });
    // After the pump in the input phase, so that a frame's sensor updates reach its reading.
    runtime_->service<Accelerometer>();
    runtime_->addFrameStep(FramePhase::Draw, [this] {
        stage().draw(*renderer_);
        renderer_->present();
    });
}

Application::~Application() {
    // The stage's objects go with the runtime, before the renderer that drew them.
    runtime_.reset();
    renderer_.reset();
}

Stage& Application::stage() {
    return runtime_->service<Stage>();
}

// Empties the queue on each call, so several events that arrived between two frames are handled in
// order within one input phase.
void Application::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void Application::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // Raised before quit, so that listeners hear of the exit while the runtime has not yet
            // been told to stop.
            runtime_->raiseSystemEvent("applicationExit");
            runtime_->quit();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto mods = event.key.keysym.mod;
            // The modifiers as the latest key event left them (also for pushed events).
            keyModifiers_ = {(mods & KMOD_CTRL) != 0, (mods & KMOD_SHIFT) != 0};
            // A held key delivers one "down" until its "up". The test comes after the modifiers
            // are stored, so even a repeat keeps those current.
            if (event.key.repeat) break;
            deliverKey(*runtime_,
                       KeyPress{event.type == SDL_KEYDOWN ? "down" : "up",
                                keyNameForSdlKey(event.key.keysym.sym), (mods & KMOD_SHIFT) != 0,
                                (mods & KMOD_CTRL) != 0, (mods & KMOD_ALT) != 0});
            break;
        }
        default:
            // Events without a case above go to both handlers, and handlePointer ignores the types
            // it does not know.
            runtime_->service<Accelerometer>().handleSdlEvent(event);
            handlePointer(event);
            break;
    }
}

void Application::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag pairs the two system events: a second minimise raises nothing, and neither
            // does a restore that follows no minimise, such as leaving the maximised state.
            if (!suspended_) {
                suspended_ = true;
                runtime_->raiseSystemEvent("applicationSuspend");
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (suspended_) {
                suspended_ = false;
                runtime_->raiseSystemEvent("applicationResume");
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The refresh must come first, because the stage is given the width and height that
            // the renderer holds after it.
            renderer_->refreshOutputSize();
            stage().setOutputSize(renderer_->width(), renderer_->height());
            break;
        default:
            break;
    }
}

Point Application::outputPoint(double windowX, double windowY) const {
    // Window coordinates to output pixels (they differ on high-density screens), then to content.
    int w = 1, h = 1;
    SDL_GetWindowSize(renderer_->window(), &w, &h);
    // Scales by the ratio of the two sizes: in a window 400 wide with 800 output pixels, 100
    // becomes 100 * 800 / 400 = 200. The lower bound of 1 keeps a window of zero size from
    // dividing by zero.
    const double px = windowX * renderer_->width() / std::max(1, w);
    const double py = windowY * renderer_->height() / std::max(1, h);
    return runtime_->service<Stage>().metrics().pixelToContent(px, py);
}

void Application::handlePointer(const SDL_Event& event) {
    auto& touches = stage().touches();
    const double now = runtime_->getTimer();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // With multi-touch on, fingers speak for themselves: skip the mouse SDL makes of them.
            const Uint32 which =
                event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
            if (which == SDL_TOUCH_MOUSEID && touches.multitouch()) break;
            if (event.type == SDL_MOUSEMOTION) {
                pointer_.moved(touches, outputPoint(event.motion.x, event.motion.y), now);
                break;
            }
            // Other buttons are dropped for both press and release, so a right click never begins
            // or ends a touch.
            if (event.button.button != SDL_BUTTON_LEFT) break;
            const Point p = outputPoint(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONUP) {
                pointer_.released(touches, p, now);
                break;
            }
            int w = 1, h = 1;
            SDL_GetWindowSize(renderer_->window(), &w, &h);
            // The window's centre goes along in content units, from a size read at this press, so
            // it is right after a resize. The modifiers are those of the last key event, not a
            // fresh query of the keyboard.
            pointer_.pressed(touches, p, keyModifiers_, outputPoint(w / 2.0, h / 2.0), now);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL reports a flipped wheel with its signs reversed; negating undoes that, so a
            // flipped -1 becomes 1 like an ordinary turn away from the player.
            const int notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            const Point at = outputPoint(event.wheel.mouseX, event.wheel.mouseY);
            pointer_.wheel(touches, at, notches, now);
            // {name = "mouseWheel", x, y, scrollX, scrollY}: the point under the mouse in
            // content units and the turn in notches, positive away from the player. What
            // scrolls (a web page) listens for it.
            const int sideways =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.x : event.wheel.x;
            runtime_->events().dispatchEvent(gv::Table::of({{"name", "mouseWheel"},
                                                            {"x", at.x},
                                                            {"y", at.y},
                                                            {"scrollX", sideways},
                                                            {"scrollY", notches}}));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // With multi-touch off, the mouse events SDL makes from a finger are let through
            // above, and handling the finger here too would deliver it twice.
            if (!touches.multitouch()) break;
            // Finger positions are fractions of the window, so they are scaled straight to output
            // pixels and skip outputPoint: 0.5 of 800 is pixel 400.
            const Point p = runtime_->service<Stage>().metrics().pixelToContent(
                static_cast<double>(event.tfinger.x) * renderer_->width(),
                static_cast<double>(event.tfinger.y) * renderer_->height());
            // Touch 1 is the mouse; fingers count from 2.
            const int id = static_cast<int>(event.tfinger.fingerId % 1000000) + 2;
            const char* phase = event.type == SDL_FINGERDOWN ? "began"
                                : event.type == SDL_FINGERUP ? "ended"
                                                             : "moved";
            touches.deliver(id, phase, p.x, p.y, now);
            break;
        }
        default:
            break;
    }
}

bool Application::writeScreenshot() {
    // The stage is drawn again and read before any present, because a presented back buffer need
    // not keep its contents.
    stage().draw(*renderer_);
    const auto frame = renderer_->readPixels();
    // This text stands when there is no frame to save, as savePNG is then not called and cannot
    // replace it.
    std::string error = "the frame could not be read";
    if (frame && frame->savePNG(options_.screenshot, &error)) return true;
    print("zorvane: could not write the screenshot " + options_.screenshot + ": " + error);
    return false;
}

int Application::run(const std::function<void(Application&)>& entry) {
    if (entry) entry(*this);
    // The content settings the entry routine published, if it did.
    if (const auto application = gv::globalTable("application")) {
        // Applied before the start event, so its listeners already work with the configured
        // content area. Without either table the stage keeps the settings it has.
        if (const auto content = application->table("content")) {
            stage().configure(ContentSettings::fromTable(content));
        }
    }
    runtime_->raiseSystemEvent("applicationStart");

    if (options_.frames) {
        // The quit request is tested before each frame, so a quit during frame 3 of 10 lets that
        // frame finish and skips the other seven.
        for (std::uint64_t i = 0; i < *options_.frames && !runtime_->quitRequested(); ++i) {
            if (runtime_->clock().isVirtual()) {
                runtime_->stepFrame();
            } else {
                runtime_->runFrame();
            }
        }
        // A run that used up its frames has had no exit event yet, while one ended by closing the
        // window raised it in handleEvent; the test avoids a second one.
        if (!runtime_->quitRequested()) runtime_->raiseSystemEvent("applicationExit");
    } else {
        runtime_->runLoop();
    }
    // The stage as the last frame left it.
    if (!options_.screenshot.empty() && !writeScreenshot()) return 1;
    // Only a failed screenshot gives 1; a run cut short by a quit still counts as a success.
    return 0;
}

}  // namespace platform
