#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gvkit/GVAudio.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVTransition.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "platform/core/Function.hpp"

// What the round's modules use of the library and the platform, in one place: the mode of the
// round, credits, sounds, the bus, random draws, the clock, the screen metrics and the library's
// timer and tween services. The library publishes these services at start-up; the round runs after
// it.
namespace zorvane::game {

// The setting "selectedGame", read afresh on every call.
int selectedGame();
// Normal and endless mode: the street is seen only through the spotlight.
bool isDarkMode();
bool isDaytimeMode();
bool isEndlessMode();

// A credit's counter; an absent credit (or one without a number) counts as 0.
double credit(std::string_view name);
void spendCredit(std::string_view name);

// The published sound manager; none while it is not published.
std::shared_ptr<gv::GVAudio> audio();
// Sounds by title; nothing happens while the sound manager is not published.
void playSound(std::string_view title);
void stopSound(std::string_view title);
void stopSoundGroup(std::string_view group);

// Sends a notification on the bus; nothing happens while the bus is not published.
void notify(std::string_view name, const gv::Args& payload = {});

// A whole number drawn uniformly from lo..hi inclusive, fractional bounds cut toward zero.
long long randomInteger(double lo, double hi);
double randomReal();
// The platform's millisecond clock.
double now();

// The visible area in content units, from the screen-metric globals.
struct Screen {
    double left = 0, right = 480, top = 0, bottom = 320;
    double width = 480, height = 320;
    double centerX = 240, centerY = 160;
};
Screen screen();

// The library's services; these throw an assertion when the library has not been started.
gv::GVTimer& timers();
gv::GVTransitionImproved& improvedTransitions();
gv::GVTransition& transitions();

// Cancels a pausable timer and forgets it; an absent one is ignored.
void cancelTimer(gv::PausableTimerPtr& timer);

}  // namespace zorvane::game
