/*
 * Tests the lives counter: how counts are clamped, which events a change sends and when the lives
 * end. The Lives struct adds its listener for the "lives" event in its constructor, before a
 * manager can be made, so events sent while newManager runs are recorded too. Each event is kept
 * as a short text, with its target and initialLives in two more vectors that grow in step. The
 * table tests build a new Lives for each case, so no events carry over.
 */
#include "gvkit/GVGameLivesManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::LivesManager;
using gv::LivesManagerPtr;
using gv::Table;
using gv::TablePtr;
using gv::Value;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// "changed 2 up", "changed 0 down", "ended 0": what a "lives" event told.
std::string told(const TablePtr& event) {
    std::string text = event->stringOr("phase", "?") + " " + event->get("lives").describe();
    // An "ended" event has no increased field and so gets neither word. Without the has() check, a
    // missing field could not be told from false and would read as "down".
    if (event->has("increased")) text += event->truthy("increased") ? " up" : " down";
    return text;
}

// A game with lives counters; every "lives" event is recorded, and `onEvent` may answer it.
struct Lives {
    Lives() {
        app.runtime().events().addEventListener(
            "lives", gv::makeProcedure([this](const gv::Args& args) {
                const auto event = gv::arg(args, 0).asTable();
                events.push_back(told(event));
                targets.push_back(event->get("target"));
                // -1 marks an event that carries no initialLives.
                initialLives.push_back(event->numberOr("initialLives", -1));
                // Called after the recording, so when the answer changes the lives again, the
                // nested event lands behind the one that caused it.
                if (onEvent) onEvent(event);
            }));
    }
    LivesManagerPtr make(TablePtr options = nullptr) {
        return platform::requireAs<gv::GVGameLivesManager>("gvkit.GVGameLivesManager")
            ->newManager(options);
    }

    testing_support::TestApp app;
    std::vector<std::string> events;
    std::vector<Value> targets;
    std::vector<double> initialLives;
    std::function<void(const TablePtr&)> onEvent;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST(GVGameLivesManager, NewClampsTheStartingCountAndAnnouncesIt) {
    struct Case {
        const char* what;
        TablePtr options;
        double lives;
        Strings events;
    };
    // Clamping counts as a change, with its direction taken from the count asked for: 5 with a
    // maximum of 3 goes down to 3, and -2 goes up to 0. A count within the range sends no change.
    // Starting at the minimum ends the lives at once, also when that minimum is 2.
    const Case cases[] = {
        {"the defaults", nullptr, 1, {}},
        {"three lives", Table::of({{"lives", 3}}), 3, {}},
        {"no lives", Table::of({{"lives", 0}}), 0, {"ended 0"}},
        {"above the maximum", Table::of({{"lives", 5}, {"maxLives", 3}}), 3, {"changed 3 down"}},
        {"below the minimum", Table::of({{"lives", -2}}), 0, {"changed 0 up", "ended 0"}},
        {"at a minimum of its own", Table::of({{"lives", 2}, {"minLives", 2}}), 2, {"ended 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lives world;
        const auto lives = world.make(c.options);
        EXPECT_EQ(lives->lives(), c.lives);
        EXPECT_EQ(world.events, c.events);
        for (const auto& target : world.targets) EXPECT_EQ(target, Value(lives));
    }
    Lives world;
    world.make(Table::of({{"lives", 5}, {"maxLives", 3}}));
    // The event tells the count asked for, 5, and not the 3 it was clamped to.
    EXPECT_EQ(world.initialLives, std::vector<double>{5});
    EXPECT_EQ(gv::globals()->get("kLivesEvent"), Value("lives"));
    EXPECT_EQ(gv::globals()->get("kLivesEventPhaseChanged"), Value("changed"));
    EXPECT_EQ(gv::globals()->get("kLivesEventPhaseEnded"), Value("ended"));
}

TEST(GVGameLivesManager, ChangesAreAnnouncedAndTheMinimumEndsTheLives) {
    struct Case {
        const char* what;
        TablePtr options;
        std::function<void(LivesManager&)> act;
        double lives;
        Strings events;
    };
    // Events tell the count after clamping: 3 plus 10 with a maximum of 5 gives "changed 5 up". A
    // decrease at the minimum changes nothing but sends "ended" again, while setting the same
    // count sends nothing. The clamped reset is silent because 5 becomes 3 again, which is the
    // current count.
    const Case cases[] = {
        {"one more by default",
         Table::of({{"lives", 3}}),
         [](LivesManager& l) { l.increaseLives(); },
         4,
         {"changed 4 up"}},
        {"one less by default",
         Table::of({{"lives", 3}}),
         [](LivesManager& l) { l.decreaseLives(); },
         2,
         {"changed 2 down"}},
        {"more than the maximum",
         Table::of({{"lives", 3}, {"maxLives", 5}}),
         [](LivesManager& l) { l.increaseLives(10); },
         5,
         {"changed 5 up"}},
        {"down past the minimum",
         Table::of({{"lives", 3}}),
         [](LivesManager& l) { l.decreaseLives(5); },
         0,
         {"changed 0 down", "ended 0"}},
        {"down at the minimum",
         Table::of({{"lives", 0}}),
         [](LivesManager& l) { l.decreaseLives(); },
         0,
         {"ended 0"}},
        {"the same count",
         Table::of({{"lives", 3}}),
         [](LivesManager& l) { l.setLives(3); },
         3,
         {}},
        {"a reset that clamps as new did",
         Table::of({{"lives", 5}, {"maxLives", 3}}),
         [](LivesManager& l) { l.resetLives(); },
         3,
         {}},
        {"a reset after losses",
         Table::of({{"lives", 3}}),
         [](LivesManager& l) {
             // 3 less 2 leaves 1, above the minimum, so no end is sent before the reset climbs
             // back to 3.
             l.decreaseLives(2);
             l.resetLives();
         },
         3,
         {"changed 1 down", "changed 3 up"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lives world;
        const auto lives = world.make(c.options);
        // Making the counter may already have sent events, as 5 with a maximum of 3 does. Dropping
        // them leaves what act causes.
        world.events.clear();
        c.act(*lives);
        EXPECT_EQ(lives->lives(), c.lives);
        EXPECT_EQ(world.events, c.events);
    }
}

TEST(GVGameLivesManager, ALifeGivenBackOnTheChangeDoesNotEnd) {
    Lives world;
    const auto lives = world.make(Table::of({{"lives", 1}}));
    // The handler runs inside decreaseLives, before the end is decided. It lifts 0 to 1, so no
    // "ended" follows. The test for 0 also keeps it from answering its own "changed 1 up" with yet
    // another life.
    world.onEvent = [&](const TablePtr& event) {
        if (event->stringOr("phase", "") == "changed" && lives->lives() == 0)
            lives->increaseLives();
    };
    lives->decreaseLives();
    EXPECT_EQ(lives->lives(), 1);
    EXPECT_EQ(world.events, (Strings{"changed 0 down", "changed 1 up"}));
}

TEST(GVGameLivesManager, OptionsOfTheWrongKindStopNew) {
    Lives world;
    EXPECT_THAT(
        [&] {
            // The wrong type is refused while the manager is being made, and the message names
            // both the option and the type it found.
            world.make(Table::of({{"maxLives", "three"}}));
        },
        ThrowsMessage<gv::AssertionError>(
            StrEq("ERROR : GVGameLivesManager : new - number expected on options.maxLives (got "
                  "string)")));
}
