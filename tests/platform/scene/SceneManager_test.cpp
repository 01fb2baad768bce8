/*
 * Checks the order of events when scenes and overlays are shown, hidden, purged and removed, and
 * the timing of the effects between them. World registers three recording scenes as modules, and
 * each writes its events to one journal, so a single list shows how the events of two scenes
 * interleave. Tests clear the journal after their setup and compare what follows. A change without
 * an effect completes inside the call, while one with an effect needs the clock to be advanced
 * before its last events appear.
 */
#include "platform/scene/SceneManager.hpp"

#include <gtest/gtest.h>

#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "support/JournalScene.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

using Journal = std::vector<std::string>;

// A scene that writes its events down and builds a full-screen rectangle when created.
class RecordingScene : public testing_support::JournalScene {
public:
    using JournalScene::JournalScene;

protected:
    // Fills the 480 by 320 screen, so that a tap at any point meets something in a created scene;
    // the overlay test relies on this.
    void created(const gv::TablePtr&) override { display::newRect(view(), 0, 0, 480, 320); }
};

// One application with the scenes A, B and Pause ready to load. `made` counts how often each
// module's factory ran, which tells a scene that was rebuilt from one that was made anew. The
// factories capture `this`, so a World has to stay where it was built, and `app` has to be
// declared before `scenes`, whose initializer uses it.
struct World {
    TestApp app;
    Journal journal;
    std::map<std::string, int> made;
    SceneManager& scenes = app.runtime().service<SceneManager>();

    World() {
        for (const char* name : {"A", "B", "Pause"}) {
            app.runtime().modules().add(name, [this, name] {
                ++made[name];
                return gv::Value(std::make_shared<RecordingScene>(name, journal));
            });
        }
    }
    // Only for scenes that exist: a removed scene is returned as null.
    double alphaOf(const std::string& name) { return scenes.scene(name)->view()->alpha(); }
};

// With no time given the effect takes its default length, 500 ms for a fade.
SceneOptions effect(const std::string& name, std::optional<double> time = std::nullopt) {
    SceneOptions options;
    options.effect = name;
    options.time = time;
    return options;
}

}  // namespace

TEST(SceneManager, AChangeWithoutAnEffectRunsEveryEventAtOnce) {
    World w;
    EXPECT_TRUE(w.scenes.gotoScene("A"));
    EXPECT_TRUE(w.scenes.gotoScene("B"));
    // B is created before A hears of its hiding. Then both scenes get their `will` before either
    // gets its `did`.
    EXPECT_EQ(w.journal, (Journal{"A create", "A show will", "A show did", "B create",
                                  "A hide will", "B show will", "A hide did", "B show did"}));
    EXPECT_EQ(w.scenes.currentSceneName(), "B");
    EXPECT_EQ(w.scenes.previousSceneName(), "A");
    EXPECT_FALSE(w.scenes.scene("A")->view()->isVisible());
    EXPECT_TRUE(w.scenes.scene("B")->view()->isVisible());
}

TEST(SceneManager, FadeAndCrossFadeOnTheFrameClock) {
    struct Case {
        SceneOptions options;
        double hideDidAt, showDidAt;  // ms after the call
        double aAlphaAt100, bAlphaAt100;
    };
    // The alphas follow from the time passed. After 100 ms a 400 ms fade is halfway through its
    // 200 ms out, so A is at 0.5 and B still at 0, while a crossFade of that length is a quarter
    // done, 0.75 and 0.25. The default fade gives 1 - 100 / 250 = 0.6.
    const Case cases[] = {
        {effect("fade", 400), 200, 400, 0.5, 0},  // out in 200 ms, then in
        {effect("crossFade", 400), 400, 400, 0.75, 0.25},
        {effect("fade"), 250, 500, 0.6, 0},    // the default of 500 ms
        {effect("crossFade", 0), 0, 0, 1, 1},  // no time: at once
    };
    for (const auto& c : cases) {
        World w;
        w.scenes.gotoScene("A");
        w.journal.clear();
        w.app.advance(1000 / 60.0 * 3);  // frame times from here on: start at a frame
        const double start = w.app.runtime().getTimer();
        std::map<std::string, double> at;
        // Added before the change, because with a time of 0 the hide event is sent inside
        // gotoScene.
        w.scenes.scene("A")->addEventListener(
            "hide", gv::makeFunction([&](const gv::Args& args) {
                if (args[0].asTable()->stringOr("phase", "") == "did") {
                    at["hide"] = w.app.runtime().getTimer() - start;
                }
                return gv::Value();
            }));
        w.scenes.gotoScene("B", c.options);
        // B is first loaded by gotoScene, so its listener can only be added now. With a time of 0
        // its show is already over, which is why that case leaves at["show"] unchecked.
        w.scenes.scene("B")->addEventListener(
            "show", gv::makeFunction([&](const gv::Args& args) {
                if (args[0].asTable()->stringOr("phase", "") == "did") {
                    at["show"] = w.app.runtime().getTimer() - start;
                }
                return gv::Value();
            }));
        if (c.showDidAt > 0) {
            w.app.advance(100);
            EXPECT_NEAR(w.alphaOf("A"), c.aAlphaAt100, 0.05) << c.options.effect;
            EXPECT_NEAR(w.alphaOf("B"), c.bAlphaAt100, 0.05) << c.options.effect;
            EXPECT_TRUE(w.scenes.isTransitioning());
            EXPECT_TRUE(w.app.stage().touches().isBlocked());
        }
        w.app.advance(1000);
        EXPECT_FALSE(w.scenes.isTransitioning());
        EXPECT_FALSE(w.app.stage().touches().isBlocked());
        // An effect ends on a frame, so its event may be off by one frame, 16.67 ms.
        EXPECT_NEAR(at["hide"], c.hideDidAt, 17) << c.options.effect;
        if (c.showDidAt > 0) {
            EXPECT_NEAR(at["show"], c.showDidAt, 17) << c.options.effect;
        }
        EXPECT_EQ(w.alphaOf("B"), 1);
        EXPECT_EQ(w.journal.back(), "B show did");
    }
}

TEST(SceneManager, PurgingOnSceneChangeRebuildsEachVisit) {
    World w;
    w.scenes.setPurgeOnSceneChange(true);
    w.scenes.gotoScene("A");
    w.scenes.gotoScene("B");
    EXPECT_FALSE(w.scenes.scene("A")->isCreated());
    // Six entries come before this one: three for A being shown, then B's create, A's hide will
    // and B's show will. The destroy follows directly once A is hidden.
    EXPECT_EQ(w.journal[6], "A hide did");
    EXPECT_EQ(w.journal[7], "A destroy");
    w.journal.clear();
    w.scenes.gotoScene("A");
    EXPECT_EQ(w.journal.front(), "A create");
    EXPECT_EQ(w.made["A"], 1);  // the module itself is kept
}

TEST(SceneManager, OverlaysAreModalAndOneAtATime) {
    World w;
    w.scenes.gotoScene("A");
    int underneath = 0;
    // Counts the touches that reach the scene below the overlay.
    w.scenes.scene("A")->view()->child(1)->addEventListener(
        "touch", gv::makeFunction([&](const gv::Args& args) {
            if (args[0].asTable()->stringOr("phase", "") == "began") ++underneath;
            return gv::Value(true);
        }));
    w.journal.clear();
    w.scenes.showOverlay("Pause", effect("crossFade", 400));
    // The parent hears of the overlay after its `will` and before its `did`, which has to wait for
    // the 400 ms effect.
    EXPECT_EQ(w.journal, (Journal{"Pause create", "Pause show will", "A overlayBegan Pause"}));
    w.app.advance(500);
    EXPECT_EQ(w.journal.back(), "Pause show did");
    EXPECT_EQ(w.scenes.overlayName(), "Pause");
    w.app.tap(100, 100);
    EXPECT_EQ(underneath, 0);

    // Showing another overlay replaces the first.
    w.journal.clear();
    w.scenes.showOverlay("B");
    // With no effect the whole exchange happens in the call. The first overlay is hidden, reported
    // to A and destroyed before the next is created.
    EXPECT_EQ(w.journal,
              (Journal{"Pause hide will", "Pause hide did", "A overlayEnded Pause", "Pause destroy",
                       "B create", "B show will", "A overlayBegan B", "B show did"}));
    w.journal.clear();
    w.scenes.hideOverlay(effect("fade", 200));
    EXPECT_EQ(w.journal, Journal{"B hide will"});
    w.app.advance(300);
    EXPECT_EQ(w.journal, (Journal{"B hide will", "B hide did", "A overlayEnded B", "B destroy"}));
    w.app.tap(100, 100);
    // The same tap that the overlay kept from A now arrives.
    EXPECT_EQ(underneath, 1);
}

TEST(SceneManager, AnOverlayIsHiddenAndItsParentToldBeforeTheParentsOwnHide) {
    World w;
    w.scenes.gotoScene("A");
    w.scenes.showOverlay("Pause");
    w.journal.clear();
    w.scenes.gotoScene("B", effect("crossFade", 250));
    // The overlay goes at once, although the change itself takes 250 ms. The journal therefore
    // stops at B's show will, with both `did` events still to come.
    EXPECT_EQ(w.journal, (Journal{"Pause hide will", "Pause hide did", "A overlayEnded Pause",
                                  "Pause destroy", "B create", "A hide will", "B show will"}));
    EXPECT_EQ(w.scenes.overlayName(), "");
}

TEST(SceneManager, AMissingSceneIsReportedAndNothingChanges) {
    World w;
    w.scenes.gotoScene("A");
    EXPECT_FALSE(w.scenes.gotoScene("Screens.Nowhere"));
    EXPECT_TRUE(
        w.app.printedLine("ERROR : SceneManager : gotoScene - scene \"Screens.Nowhere\" "
                          "could not be loaded: module 'Screens.Nowhere' not found"));
    // This module loads but returns a table, so it passes the loading step and fails the check for
    // a scene.
    w.app.runtime().modules().add("NotAScene", [] { return gv::Value(gv::Table::make()); });
    EXPECT_FALSE(w.scenes.showOverlay("NotAScene"));
    EXPECT_TRUE(
        w.app.printedLine("ERROR : SceneManager : showOverlay - \"NotAScene\" is not a scene"));
    EXPECT_EQ(w.scenes.currentSceneName(), "A");
    EXPECT_TRUE(w.scenes.scene("A")->view()->isVisible());
}

TEST(SceneManager, PreloadCreatesWithoutShowingAndTheVisitSkipsCreate) {
    World w;
    w.scenes.gotoScene("A");
    EXPECT_TRUE(w.scenes.loadScene("B"));
    EXPECT_EQ(w.journal.back(), "B create");
    EXPECT_FALSE(w.scenes.scene("B")->view()->isVisible());
    w.journal.clear();
    w.scenes.gotoScene("B");
    // The visit starts with A's hide, where a scene not yet created would put its create first.
    EXPECT_EQ(w.journal.front(), "A hide will");
}

TEST(SceneManager, RemoveAllDropsEveryOtherSceneAndItsModule) {
    World w;
    w.scenes.gotoScene("A");
    w.scenes.gotoScene("B");
    w.journal.clear();
    w.scenes.removeAll();
    EXPECT_EQ(w.journal, Journal{"A destroy"});
    EXPECT_EQ(w.scenes.scene("A"), nullptr);
    EXPECT_TRUE(w.scenes.scene("B")->isCreated());
    w.scenes.gotoScene("A");
    // A purge destroys the view and keeps the scene object; removal drops the module's result too,
    // so its factory runs a second time.
    EXPECT_EQ(w.made["A"], 2);  // made anew by its module
    w.scenes.removeScene("A");  // the current scene stays
    EXPECT_TRUE(
        w.app.printedLine("WARNING : SceneManager : removeScene - \"A\" is shown and stays"));
}

TEST(SceneManager, ACallDuringATransitionCompletesItFirst) {
    World w;
    w.scenes.gotoScene("A");
    w.scenes.gotoScene("B", effect("fade", 1000));
    w.journal.clear();
    w.scenes.gotoScene("A");
    // The first two entries finish the 1000 ms fade early. The way back then runs without an
    // effect, and without an A create because A was only hidden.
    EXPECT_EQ(w.journal, (Journal{"A hide did", "B show did", "B hide will", "A show will",
                                  "B hide did", "A show did"}));
}

TEST(SceneManager, OptionsFromATable) {
    const auto options =
        SceneOptions::fromTable(gv::Table::of({{"effect", "crossFade"},
                                               {"time", 250},
                                               {"params", gv::Table::of({{"score", 3}})},
                                               {"isModal", false}}));
    EXPECT_EQ(options.effect, "crossFade");
    EXPECT_EQ(options.time, 250);
    EXPECT_EQ(options.params->numberOr("score", 0), 3);
    EXPECT_FALSE(options.isModal);
    // A null table is accepted and leaves the time unset, so the effect's default applies.
    EXPECT_FALSE(SceneOptions::fromTable(nullptr).time);
}
