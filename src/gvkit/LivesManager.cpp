/*
 * Keeps a lives count within its bounds and reports changes through the runtime's event
 * dispatcher. Creation and later changes both pass through setLives, which clamps, stores and then
 * announces.
 */
#include "gvkit/LivesManager.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVGameLivesManager";

double optionNumber(const TablePtr& options, const char* name) {
    const Value value = options->get(name);
    check(value.isNumber(), kModule, "new",
          std::string("number expected on options.") + name + " (got " + value.kindName() + ")");
    return value.asNumber();
}

}  // namespace

std::shared_ptr<LivesManager> LivesManager::create(const TablePtr& options) {
    auto lives = std::make_shared<LivesManager>(Private{}, options);
    // The constructor keeps the starting count unclamped; this call clamps it. It must wait until
    // a shared pointer owns the object, since announce uses shared_from_this.
    lives->setLives(lives->lives_);
    return lives;
}

LivesManager::LivesManager(Private, const TablePtr& options)
    : initialLives_(optionNumber(options, "lives")),
      lives_(initialLives_),
      minLives_(optionNumber(options, "minLives")) {
    // Without this option there is no upper bound.
    if (options->has("maxLives")) maxLives_ = optionNumber(options, "maxLives");
}

void LivesManager::setLives(double count) {
    double clamped = std::max(minLives_, count);
    // With bounds 0 and 5, 7 becomes 5 and -1 becomes 0. If the count was already 0, that -1 sends
    // only "ended".
    if (maxLives_) clamped = std::min(*maxLives_, clamped);
    if (clamped != lives_) {
        const bool increased = clamped > lives_;
        // Stored before the event goes out, so listeners read the new count and may call setLives
        // again themselves.
        lives_ = clamped;
        announce(kPhaseChanged, increased);
    }
    // A listener of the change may have given a life back.
    if (lives_ == minLives_) announce(kPhaseEnded, std::nullopt);
}

void LivesManager::announce(const char* phase, std::optional<bool> increased) {
    auto event = makeEvent(kEventName);
    event->set("phase", phase);
    event->set("target", Value(shared_from_this()));
    event->set("lives", lives_);
    event->set("initialLives", initialLives_);
    if (increased) event->set("increased", *increased);
    platform::Runtime::current().events().dispatchEvent(event);
}

}  // namespace gv
