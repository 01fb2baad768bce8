/*
 * Sends key events through a test application and checks when a back key handler runs, and whether
 * the key then counts as handled. Listening is switched directly in some tests and by scene events
 * in another. The result of sending the key tells whether the handler kept it.
 */
#include "Screens/BackKeyHandler.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventListener.hpp"
#include "support/TestApp.hpp"

using zorvane::BackKeyHandler;

namespace {

// An empty phase leaves the field unset, as for create and destroy, which come without one.
gv::TablePtr sceneEvent(const std::string& name, const std::string& phase = "") {
    auto event = gv::makeEvent(name);
    if (!phase.empty()) event->set("phase", phase);
    return event;
}

}  // namespace

TEST(BackKeyHandler, OnlyTheBackKeysReleaseRunsTheHandlerAndItIsHandledUnlessPassedOn) {
    struct Case {
        const char* phase;
        const char* key;
        BackKeyHandler::Release release;
        bool runs, handled;
    };
    using enum BackKeyHandler::Release;
    for (const Case c :
         {Case{"up", "back", Handled, true, true}, Case{"up", "back", PassedOn, true, false},
          Case{"down", "back", Handled, false, false}, Case{"down", "back", PassedOn, false, false},
          Case{"up", "a", Handled, false, false}}) {
        SCOPED_TRACE(std::string(c.phase) + " " + c.key);
        // A new application for each case, so no listener or count carries over.
        testing_support::TestApp app;
        int runs = 0;
        BackKeyHandler handler([&] { ++runs; }, c.release);
        handler.listen(true);
        EXPECT_EQ(app.key(c.phase, c.key), c.handled);
        EXPECT_EQ(runs, c.runs ? 1 : 0);
    }
}

TEST(BackKeyHandler, ItFollowsTheSceneFromEnteredUntilHiddenOrDestroyed) {
    struct Step {
        const char* name;
        const char* phase;
        bool listening;
    };
    testing_support::TestApp app;
    int runs = 0;
    BackKeyHandler handler([&] { ++runs; });
    // One handler lives through all the steps, so order matters: each "did" show turns listening
    // on again, letting the next hide or destroy be seen to end it.
    for (const Step s :
         {Step{"create", "", false}, Step{"show", "will", false}, Step{"show", "did", true},
          Step{"overlayBegan", "", true}, Step{"hide", "will", false}, Step{"show", "did", true},
          Step{"hide", "did", false}, Step{"show", "did", true}, Step{"destroy", "", false}}) {
        SCOPED_TRACE(std::string(s.name) + " " + s.phase);
        handler.followScene(sceneEvent(s.name, s.phase));
        EXPECT_EQ(handler.isListening(), s.listening);
        const int before = runs;
        EXPECT_EQ(app.key("up", "back"), s.listening);
        EXPECT_EQ(runs, before + (s.listening ? 1 : 0));
    }
}

TEST(BackKeyHandler, ItStopsListeningWhenItGoes) {
    testing_support::TestApp app;
    int runs = 0;
    // The optional lets the handler be destroyed while the application lives on and can still send
    // a key.
    std::optional<BackKeyHandler> handler;
    handler.emplace([&] { ++runs; });
    handler->listen(true);
    handler.reset();
    EXPECT_FALSE(app.key("up", "back"));
    EXPECT_EQ(runs, 0);
}
