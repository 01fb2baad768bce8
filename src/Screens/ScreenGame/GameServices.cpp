/*
 * Gives the round short calls to shared services, looked up again on each call instead of being
 * kept. Settings, credits, sounds and the bus are optional: while one is absent the call returns a
 * default or does nothing. The timer and the two transition services are required, and asking for
 * one that is absent fails a check. Random draws and the clock come from the current platform
 * runtime.
 */
#include "Screens/ScreenGame/GameServices.hpp"

#include <cmath>

#include "Constants.hpp"
#include "gvkit/GVCredits.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/WholeNumber.hpp"
#include "platform/runtime/Runtime.hpp"

namespace zorvane::game {

namespace {

constexpr std::string_view kModule = "Game";

// The local pointer ends with the call, so the reference stays valid only while something else,
// such as the globals, owns the service. Use it at once and do not store it.
template <class T>
T& published(const char* name) {
    const auto service = gv::global<T>(name);
    gv::check(service != nullptr, kModule, "service", std::string(name) + " is not published");
    return *service;
}

double numberGlobal(const char* name, double fallback) {
    return gv::globals()->numberOr(name, fallback);
}

}  // namespace

// Absent settings, or a value that does not convert to a number, give the normal mode.
int selectedGame() {
    const auto settings = gv::global<gv::GVSettingsFile>("GVSettings");
    const auto mode = settings ? settings->read("selectedGame").toNumber() : std::nullopt;
    return mode ? gv::clampedWhole<int>(*mode) : kNormalMode;
}

bool isDaytimeMode() {
    return selectedGame() == kDaytimeMode;
}

// Defined as the opposite of daytime, so any other mode number, known or not, plays in the dark.
bool isDarkMode() {
    return !isDaytimeMode();
}

bool isEndlessMode() {
    return selectedGame() == kEndlessmode;
}

double credit(std::string_view name) {
    const auto credits = gv::global<gv::GVCredits>("GVCredits");
    if (!credits) return 0;
    return credits->getCredits(gv::Value(name)).toNumber().value_or(0);
}

// Takes one unit without looking at the balance; the caller checks credit() first, as checkHold()
// does.
void spendCredit(std::string_view name) {
    if (const auto credits = gv::global<gv::GVCredits>("GVCredits")) {
        credits->removeCredits(gv::Value(name), 1);
    }
}

std::shared_ptr<gv::GVAudio> audio() {
    return gv::global<gv::GVAudio>("GVAudio");
}

void playSound(std::string_view title) {
    if (const auto sounds = audio()) sounds->playSound(gv::Value(title));
}

void stopSound(std::string_view title) {
    if (const auto sounds = audio()) sounds->stopSound(gv::Value(title));
}

void stopSoundGroup(std::string_view group) {
    if (const auto sounds = audio()) sounds->stopGroup(gv::Value(group));
}

void notify(std::string_view name, const gv::Args& payload) {
    if (const auto bus = gv::global<gv::GVNotification>("GVNotification")) {
        bus->notify(gv::Value(name), payload);
    }
}

// Cutting toward zero moves a positive lower bound down (60.9 becomes 60) but a negative one up
// (-2.7 becomes -2).
long long randomInteger(double lo, double hi) {
    return platform::Runtime::current().random().integer(static_cast<long long>(std::trunc(lo)),
                                                         static_cast<long long>(std::trunc(hi)));
}

double randomReal() {
    return platform::Runtime::current().random().real();
}

double now() {
    return platform::Runtime::current().getTimer();
}

// Each metric falls back on its own to the default in Screen, so a partly published set mixes real
// and default values.
Screen screen() {
    Screen s;
    s.left = numberGlobal("screenLeft", s.left);
    s.right = numberGlobal("screenRight", s.right);
    s.top = numberGlobal("screenTop", s.top);
    s.bottom = numberGlobal("screenBottom", s.bottom);
    s.width = numberGlobal("screenWidth", s.width);
    s.height = numberGlobal("screenHeight", s.height);
    s.centerX = numberGlobal("centerX", s.centerX);
    s.centerY = numberGlobal("centerY", s.centerY);
    return s;
}

gv::GVTimer& timers() {
    return published<gv::GVTimer>("GVTimer");
}

gv::GVTransitionImproved& improvedTransitions() {
    return published<gv::GVTransitionImproved>("GVTransitionImproved");
}

gv::GVTransition& transitions() {
    return published<gv::GVTransition>("GVTransition");
}

// Takes the pointer by reference so that the caller's own variable is emptied; a second call then
// does nothing.
void cancelTimer(gv::PausableTimerPtr& timer) {
    if (timer) timer->cancel();
    timer.reset();
}

}  // namespace zorvane::game
