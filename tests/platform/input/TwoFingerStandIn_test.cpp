/*
 * Pushes SDL key, mouse and wheel events into a headless application and compares the touches an
 * observer then sees, written as strings. With multi-touch on, a drag begun with Ctrl held becomes
 * two touches and a wheel notch becomes a short pinch; with it off, a drag gives one touch and the
 * wheel none. Events wait in SDL's queue until frame() steps the runtime, so a test pushes first,
 * steps, and then compares. Events are pushed in window pixels, touches are compared in content
 * units, which are half as many.
 */
#include "platform/input/TwoFingerStandIn.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.hpp"
#include "platform/display/Stage.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/render/Renderer.hpp"

using namespace platform;

namespace {

// SDL events as a desktop sends them, pushed into a headless application of 960 x 640 pixels:
// the 480 x 320 stage at twice its size, so window pixels are two per content unit.
struct Desktop {
    // The lambda is called on the spot, since the options have to be complete before the
    // application is constructed.
    Application application{[] {
        LaunchOptions options;
        options.headless = true;
        options.fixedStep = true;
        return options;
    }()};
    std::vector<std::string> touches;  // "id phase x y" in content units

    Desktop() {
        // SDL's queue is shared by the whole process. Pumping first gathers what is still pending,
        // and the flush then drops it together with the events already queued, so nothing from
        // start-up or an earlier test mixes with the events pushed here.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The observer keeps a pointer to this fixture, so a Desktop must stay where it was built
        // and not be copied or moved.
        input().addObserver([this](const gv::TablePtr& e) {
            touches.push_back(gv::formatNumber(e->numberOr("id", 0)) + " " +
                              e->stringOr("phase", "") + " " +
                              gv::formatNumber(e->numberOr("x", 0)) + " " +
                              gv::formatNumber(e->numberOr("y", 0)));
        });
    }

    TouchInput& input() { return application.stage().touches(); }

    // Taken by value, so that the timestamp can be set on the copy. A failed ASSERT_EQ leaves only
    // this function, not the test that called it.
    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // mod is the whole state after the event, not a change to it. A value with bits set goes out
    // as a key press, 0 as a release of left Ctrl. For Ctrl and Shift together a single press of
    // Shift carries both bits in keysym.mod.
    void modifiers(Uint16 mod) {
        SDL_Event e{};
        e.type = mod ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = (mod & KMOD_SHIFT) ? SDLK_LSHIFT : SDLK_LCTRL;
        e.key.keysym.mod = mod;
        e.key.state = mod ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    void button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // y and preciseY are filled with the same amount so that they agree whichever is read. The
    // pointer's position travels in the event itself, so no motion has to be pushed first.
    void wheel(int notches, int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.preciseY = static_cast<float>(notches);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        push(e);
    }
    // The input phase of the next frame takes what was pushed.
    void frame() { application.runtime().stepFrame(); }
};

// Has to build exactly the text the observer builds, formatNumber included, because positions are
// compared as strings.
std::string at(int id, const char* phase, double x, double y) {
    return std::to_string(id) + " " + phase + " " + gv::formatNumber(x) + " " + gv::formatNumber(y);
}

constexpr int kMouse = TwoFingerStandIn::kMouseTouch;
constexpr int kSecond = TwoFingerStandIn::kSecondTouch;

}  // namespace

TEST(TwoFingerStandIn, ADragWithCtrlOrCtrlAndShiftAddsASecondFinger) {
    struct Case {
        const char* name;
        bool multitouch;
        Uint16 modifiers;
        // In each phase the mouse's finger comes before the second one. Mirrored, the second
        // finger's x is 2 * 240 - 100 = 380 at the start and 2 * 240 - 50 = 430 at the end. With
        // Shift it moves by the same -50 as the mouse instead, from 380 to 330.
        std::vector<std::string> touches;
    };
    // A drag from (200, 100) to (100, 100) in window pixels: (100, 50) to (50, 50) in content,
    // whose mirror about the window's centre (240, 160) is (380, 270) to (430, 270).
    const Case cases[] = {
        {"a plain drag is one finger",
         true,
         0,
         {at(kMouse, "began", 100, 50), at(kMouse, "moved", 50, 50), at(kMouse, "ended", 50, 50)}},
        {"Ctrl: a mirrored finger, a pinch",
         true,
         KMOD_LCTRL,
         {at(kMouse, "began", 100, 50), at(kSecond, "began", 380, 270), at(kMouse, "moved", 50, 50),
          at(kSecond, "moved", 430, 270), at(kMouse, "ended", 50, 50),
          at(kSecond, "ended", 430, 270)}},
        {"Ctrl and Shift: a finger that moves along, a pan",
         true,
         KMOD_LCTRL | KMOD_LSHIFT,
         {at(kMouse, "began", 100, 50), at(kSecond, "began", 380, 270), at(kMouse, "moved", 50, 50),
          at(kSecond, "moved", 330, 270), at(kMouse, "ended", 50, 50),
          at(kSecond, "ended", 330, 270)}},
        {"without multi-touch Ctrl changes nothing",
         false,
         KMOD_LCTRL,
         {at(kMouse, "began", 100, 50), at(kMouse, "moved", 50, 50), at(kMouse, "ended", 50, 50)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop desktop;
        desktop.input().setMultitouch(c.multitouch);
        // Goes before the button, because the modifiers held when the button goes down decide what
        // kind of drag it is.
        if (c.modifiers) desktop.modifiers(c.modifiers);
        desktop.button(true, 200, 100);
        desktop.frame();
        desktop.motion(100, 100);
        // The motion and the release fall into the same frame, and must still come out as a
        // "moved" followed by an "ended".
        desktop.button(false, 100, 100);
        desktop.frame();
        EXPECT_EQ(desktop.touches, c.touches);
        // The second finger has to end with the mouse's, or it would be left over as an active
        // touch.
        EXPECT_EQ(desktop.input().activeTouches(), 0u);
    }
}

TEST(TwoFingerStandIn, TheKindOfADragIsChosenWhenTheButtonGoesDown) {
    Desktop desktop;
    desktop.input().setMultitouch(true);
    desktop.modifiers(KMOD_LCTRL);
    desktop.button(true, 200, 100);
    desktop.modifiers(0);  // Ctrl let go during the drag: still a pinch
    desktop.motion(100, 100);
    desktop.button(false, 100, 100);
    desktop.button(true, 200, 100);  // the next drag is plain
    desktop.button(false, 200, 100);
    // One frame takes all the events in the order they were pushed, so the release of Ctrl falls
    // after the first press and before the second, and only the second drag is plain.
    desktop.frame();
    EXPECT_EQ(desktop.touches, (std::vector<std::string>{
                                   at(kMouse, "began", 100, 50), at(kSecond, "began", 380, 270),
                                   at(kMouse, "moved", 50, 50), at(kSecond, "moved", 430, 270),
                                   at(kMouse, "ended", 50, 50), at(kSecond, "ended", 430, 270),
                                   at(kMouse, "began", 100, 50), at(kMouse, "ended", 100, 50)}));
}

TEST(TwoFingerStandIn, AWheelNotchIsAShortPinchAboutThePointer) {
    struct Case {
        const char* name;
        int notches;
        double spread;  // where each finger ends, from the pointer
        int pinches;
    };
    // Each finger begins at this distance from the pointer. One notch multiplies the distance by
    // kWheelStep or divides it, depending on the direction.
    const double half = TwoFingerStandIn::kWheelSpread / 2;
    const Case cases[] = {
        {"away from the user the fingers spread", 1, half * TwoFingerStandIn::kWheelStep, 1},
        {"towards the user they close", -1, half / TwoFingerStandIn::kWheelStep, 1},
        {"two notches, two pinches", 2, half * TwoFingerStandIn::kWheelStep, 2},
    };
    constexpr int a = TwoFingerStandIn::kWheelTouchA;
    constexpr int b = TwoFingerStandIn::kWheelTouchB;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop desktop;
        desktop.input().setMultitouch(true);
        // Window pixels again: halved, the pointer is at (300, 200), so both fingers keep y at 200
        // and only their x changes.
        desktop.wheel(c.notches, 600, 400);  // (300, 200) in content
        desktop.frame();
        std::vector<std::string> expected;
        // Two notches repeat the whole pinch: the second starts from half again and reaches the
        // same spread, instead of going on from where the first one ended.
        for (int i = 0; i < c.pinches; ++i) {
            // The first "moved" repeats the starting point of finger a, before either finger
            // leaves its place. After it a and b move once each, then both end.
            const std::vector<std::string> one{
                at(a, "began", 300 - half, 200),     at(b, "began", 300 + half, 200),
                at(a, "moved", 300 - half, 200),     at(a, "moved", 300 - c.spread, 200),
                at(b, "moved", 300 + c.spread, 200), at(a, "ended", 300 - c.spread, 200),
                at(b, "ended", 300 + c.spread, 200)};
            expected.insert(expected.end(), one.begin(), one.end());
        }
        EXPECT_EQ(desktop.touches, expected);
    }
    // Without multi-touch the wheel is no gesture.
    Desktop desktop;
    // setMultitouch is not called here: the test relies on multi-touch being off in a new
    // application.
    desktop.wheel(1, 600, 400);
    desktop.frame();
    EXPECT_TRUE(desktop.touches.empty());
}
