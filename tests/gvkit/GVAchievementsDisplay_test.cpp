/*
 * Tests the banner that shows completed achievements one box at a time. A completion travels from
 * the achievements engine, or from a manager given in the options, as an event to the banner,
 * which queues it, builds a box, slides it in, holds it, slides it out and then takes the next.
 * The fixture puts a known style sheet in place, records the engine's events and can run frames
 * while noting when each box appears. Most time checks rest on the default animation: 1000 ms in,
 * 500 ms held, 1000 ms out. The last tests draw real frames and compare pixels.
 */
#include "gvkit/GVAchievementsDisplay.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "StyleFixture.hpp"
#include "gvkit/GVAchievementsManager.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Text.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using style_fixtures::Pixel;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Has to match the colour of both box styles in the sheet below, since the pixel tests look for it
// on the screen.
constexpr Pixel kBoxColour{30, 90, 200, 255};

TablePtr colour(double r, double g, double b) {
    return Table::list({r, g, b, 255});
}

// The test's style sheet: the first style of each section is what the banner takes by default.
TablePtr bannerSheet() {
    auto box = Table::list({Table::of({{"color", colour(30, 90, 200)}})});
    // One table holds both kinds of style: the list entry is the default and the named keys are
    // chosen by options such as boxStyle.
    box->set(
        "framed",
        Table::of({{"color", colour(30, 90, 200)},
                   {"inset", Table::of({{"left", 2}, {"top", 2}, {"right", 2}, {"bottom", 2}})}}));
    auto text = Table::list({Table::of({{"size", 10}, {"color", colour(255, 255, 255)}})});
    text->set("title", Table::of({{"size", 12}, {"color", colour(255, 240, 120)}}));
    text->set("description", Table::of({{"size", 9}, {"color", colour(230, 230, 230)}}));
    return Table::of({{"box", box}, {"text", text}});
}

// A world with the banner module over the fixture style sheet and the achievements engine.
struct AchievementsDisplay : style_fixtures::StyleFixture {
    std::shared_ptr<gv::GVAchievementsDisplay> display;
    std::vector<TablePtr> events;
    // Captures the fixture itself and keeps every event it hears, so the records can be checked
    // after the calls that caused them.
    gv::FunctionPtr recorder = gv::makeProcedure(
        [this](const gv::Args& args) { events.push_back(gv::arg(args, 0).asTable()); });

    // The style sheet and the screen dimensions are in place before the display module is loaded,
    // because boxes are drawn from the one and default positions are worked out from the other.
    AchievementsDisplay() {
        style->configureDefaultStyleSheet(bannerSheet());
        platform::require("gvkit.GVScreenDimensions");
        display = platform::requireAs<gv::GVAchievementsDisplay>("gvkit.GVAchievementsDisplay");
    }

    // The engine with one achievement per title, all completed by one "win" event. It is
    // published as the game would publish it, so that banners find it.
    std::shared_ptr<gv::GVAchievementsManager> engine(const std::vector<std::string>& titles) {
        // The configuration has to be published before the manager is loaded from it. The recorder
        // is added here, ahead of any banner a test builds afterwards.
        auto list = Table::make();
        for (const auto& title : titles) list->append(achievement(title));
        gv::setGlobal("configGVAchievementsManager",
                      Table::of({{"achievementsBufferSize", 10}, {"achievements", list}}));
        auto manager =
            platform::requireAs<gv::GVAchievementsManager>("gvkit.GVAchievementsManager");
        gv::setGlobal("GVAchievementsManager", manager);
        app.runtime().events().addEventListener(gv::GVAchievementsManager::kEventName, recorder);
        return manager;
    }
    static TablePtr achievement(const std::string& title,
                                std::optional<std::string> description = std::nullopt) {
        auto info = Table::of({{"titleLabel", title}});
        // The key is left out when there is no description, because a box gets one part for each
        // label present.
        if (description) info->set("descriptionLabel", *description);
        return Table::of({{"id", title},
                          {"conditions", Table::of({{"win", Table::of({{"value", 1}})}})},
                          {"info", info}});
    }
    // The title shown by a box (its content's first text).
    static std::string titleOf(const platform::GroupPtr& box) {
        // No box gives an empty title, and so does a box whose first part is a picture. The
        // content group is the last child of a box, and child() counts from 1.
        if (!box) return "";
        const auto content = std::dynamic_pointer_cast<platform::Group>(box->children().back());
        const auto text = std::dynamic_pointer_cast<platform::Text>(content->child(1));
        return text ? text->text() : "";
    }
    // Runs frames for `ms` and notes when each new box appeared: "title@ms".
    std::vector<std::string> watch(const gv::AchievementsBanner& banner, double ms) {
        std::vector<std::string> seen;
        platform::GroupPtr last = banner.notification();
        const double end = app.runtime().getTimer() + ms;
        while (app.runtime().getTimer() < end) {
            if (banner.notification() && banner.notification() != last) {
                seen.push_back(titleOf(banner.notification()) + "@" +
                               std::to_string(static_cast<int>(app.runtime().getTimer())));
            }
            last = banner.notification();
            app.stepFrame();
        }
        return seen;
    }
    // One flag for each recorded event, in order; a missing showBanner counts as false.
    std::vector<bool> bannerFlags() const {
        std::vector<bool> flags;
        for (const auto& event : events) flags.push_back(event->truthy("showBanner"));
        return flags;
    }
};

// A scene that fills the screen with one colour.
class FilledScene : public platform::Scene {
public:
    explicit FilledScene(Pixel colour) : colour_(colour) {}

protected:
    // Builds its content on the create event alone. With the top-left reference point, the
    // position (0, 0) means the corner, so the rectangle covers the whole 480 by 320 screen.
    void sceneEvent(const TablePtr& event) override {
        if (event->get("name") != Value("create")) return;
        auto fill = platform::display::newRect(view(), 0, 0, 480, 320);
        fill->setReferencePoint(platform::ReferencePoint::TopLeft);
        fill->setPosition(0, 0);
        fill->setFillColour(colour_[0], colour_[1], colour_[2], colour_[3]);
    }

private:
    Pixel colour_;
};

// Milliseconds of "title@ms".
int appearedAt(const std::string& seen) {
    // "Second@2500" gives 2500. The first "@" is taken, so a title must not contain one; text
    // without it is parsed from its start, and std::stoi throws if no number is there.
    return std::stoi(seen.substr(seen.find('@') + 1));
}

}  // namespace

TEST_F(AchievementsDisplay, LoadingPublishesTheMoveTypeAndTheDefaultsComeFromTheScreen) {
    EXPECT_EQ(gv::globals()->get("kachievementsDisplayAnimationTypeMove"), Value(1));
    auto options = Table::of({{"boxWidth", 120}});
    const auto banner = display->newBanner(options);
    EXPECT_EQ(options->get("boxWidth"), Value(120));
    // Half of the 480 wide screen. The box starts at y -25, above the top edge, and slides to 25.
    EXPECT_EQ(options->get("notificationX"), Value(240));
    EXPECT_EQ(options->get("notificationY"), Value(-25));
    const auto in = options->table("animateIn");
    EXPECT_EQ(in->get("y"), Value(25));
    EXPECT_EQ(in->get("animationTime"), Value(1000));
    EXPECT_EQ(options->table("animateOut")->get("animationDelay"), Value(500));
    // Defaults are shared by every banner built without the key.
    EXPECT_EQ(display->newBanner()->options()->table("animateIn"), in);
    EXPECT_EQ(banner->parent(), platform::display::stage().root());
    // The options can also be read as properties of the banner.
    EXPECT_EQ(banner->get("boxWidth"), Value(120));
}

// One box takes 1000 + 500 + 1000 = 2500 ms and the next appears as it goes, so the second is due
// at 2500 and the third at 5000. The third leaves at 7500, inside the watch that ends at about
// 8000.
TEST_F(AchievementsDisplay, ThreeCompletionsFollowEachOther2500MsApart) {
    const auto manager = engine({"First", "Second", "Third"});
    const auto banner = display->newBanner();
    manager->postEvent("win", 1);
    // The first box slides in before the post returns; the others wait.
    ASSERT_NE(banner->notification(), nullptr);
    EXPECT_EQ(banner->queue().size(), 2u);
    EXPECT_EQ(banner->notification()->y(), -25);

    app.advance(1000);
    EXPECT_NEAR(banner->notification()->y(), 25, 0.01);
    app.advance(490);
    EXPECT_NEAR(banner->notification()->y(), 25, 0.01);
    app.advance(510);
    // At 2000 ms the slide out, begun at 1500, is half done: midway between 25 and -25 is 0.
    EXPECT_NEAR(banner->notification()->y(), 0, 2);

    const auto seen = watch(*banner, 6000);
    ASSERT_EQ(seen.size(), 2u) << testing::PrintToString(seen);
    EXPECT_THAT(seen[0], HasSubstr("Second@"));
    EXPECT_THAT(seen[1], HasSubstr("Third@"));
    EXPECT_NEAR(appearedAt(seen[0]), 2500, 20);
    // The tolerance is doubled because each change of box can fall up to a frame late and the
    // delays add up.
    EXPECT_NEAR(appearedAt(seen[1]), 5000, 40);
    EXPECT_EQ(banner->notification(), nullptr);
    EXPECT_EQ(banner->numChildren(), 0u);
}

TEST_F(AchievementsDisplay, ACompletionDuringTheSlideOutFollowsOnceTheBoxIsGone) {
    const auto banner = display->newBanner();
    banner->displayAchievement(achievement("First"));
    // At 1800 ms the first box is already on its way out, since that begins at 1500. It still
    // counts as showing, so the new one has to wait in the queue until 2500.
    app.advance(1800);
    banner->displayAchievement(achievement("Late"));
    EXPECT_THAT(banner->queue(), testing::SizeIs(1));
    const auto seen = watch(*banner, 1000);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(appearedAt(seen[0]), 2500, 20);
    EXPECT_EQ(banner->numChildren(), 1u);
}

// With displayNotification off, a completion is neither shown nor kept for later. A direct call
// does not look at the option.
TEST_F(AchievementsDisplay, WithoutDisplayingNotificationsOnlyDirectCallsShowABox) {
    const auto manager = engine({"Quiet"});
    const auto banner = display->newBanner(Table::of({{"displayNotification", false}}));
    manager->postEvent("win", 1);
    EXPECT_EQ(banner->notification(), nullptr);
    EXPECT_TRUE(banner->queue().empty());
    banner->displayAchievement(manager->achievements()[0]);
    EXPECT_EQ(titleOf(banner->notification()), "Quiet");
}

// Builds boxes without the queue or any animation. The content holds one child for each thing the
// info gives, with the title first if there is one.
TEST_F(AchievementsDisplay, ABoxHoldsWhatTheInfoGives) {
    const auto banner = display->newBanner(Table::of({{"titleYOffset", -10}}));
    struct Case {
        const char* what;
        TablePtr info;
        std::size_t parts;
    };
    const Case cases[] = {
        {"a title alone", Table::of({{"titleLabel", "Only"}}), 1},
        {"title and description",
         Table::of({{"titleLabel", "Both"}, {"descriptionLabel", "Two lines"}}), 2},
        {"title, description and image",
         Table::of(
             {{"titleLabel", "All"}, {"descriptionLabel", "Three"}, {"image", frame("tile")}}),
         3},
        {"nothing but an image", Table::of({{"image", frame("badge")}}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto box = banner->newNotificationForAchievement(Table::of({{"info", c.info}}));
        const auto content = std::dynamic_pointer_cast<platform::Group>(box->children().back());
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->numChildren(), c.parts);
        // In the box with only a picture, the first child is not a text, so the title check is
        // left out.
        if (c.info->has("titleLabel")) {
            const auto title = std::dynamic_pointer_cast<platform::Text>(content->child(1));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), c.info->string("titleLabel").value());
        }
    }
}

// The manager copies its showBanner flag into each event, and the banner turns it off while it is
// the one showing completions. The four completions go through a showing banner, none, a silent
// one, and that one switched on: false, true, true, false.
TEST_F(AchievementsDisplay,
       TheBannerTellsTheManagerToLeaveTheNetworksBannerOutWhileItShowsCompletions) {
    const auto manager = engine({"A", "B", "C", "D"});
    const auto complete = [&](std::size_t position) {
        manager->forceCompleteAchievement(manager->achievements()[position]);
    };
    const auto shown = display->newBanner();
    EXPECT_EQ(shown->achievementsManager(), Value(manager));
    complete(0);
    // Removing the banner hands the flag back.
    shown->removeSelf();
    complete(1);
    const auto silent = display->newBanner(Table::of({{"displayNotification", false}}));
    complete(2);
    silent->setDisplayNotification(true);
    complete(3);
    EXPECT_THAT(bannerFlags(), ElementsAre(false, true, true, false));
    // Removal also hands the flag back when it was turned off later by the setter and not at
    // construction.
    silent->removeSelf();
    EXPECT_TRUE(manager->showBanner());
}

TEST_F(AchievementsDisplay, ARemovedBannerLetsGoOfItsBoxesQueueAndListener) {
    const auto manager = engine({"A", "B"});
    const auto banner = display->newBanner();
    manager->forceCompleteAchievement(manager->achievements()[0]);
    banner->displayAchievement(achievement("Queued"));
    // Stops in the middle of the slide in, so the removal has a running transition, a box and a
    // queued entry to let go of.
    app.advance(500);
    banner->removeSelf();
    EXPECT_TRUE(banner->queue().empty());
    EXPECT_EQ(banner->notification(), nullptr);
    EXPECT_FALSE(app.runtime().events().hasEventListener(
        gv::GVAchievementsManager::kEventName, banner->achievementsManagerListenerClosure()));
    EXPECT_TRUE(manager->showBanner());

    manager->forceCompleteAchievement(manager->achievements()[1]);
    // Runs past the time the slides would have ended. A transition left on the removed box would
    // show itself by a printed warning.
    app.advance(3000);
    EXPECT_FALSE(app.printedContaining("Transition Warning"));
    EXPECT_THAT(bannerFlags(), ElementsAre(false, true));
    // A banner that is gone altogether is not called.
    std::weak_ptr<gv::AchievementsBanner> gone = display->newBanner();
    // The banner outlives the temporary pointer because the stage holds it; removing it drops that
    // last owner. The locked pointer keeps it alive until the call returns.
    gone.lock()->removeSelf();
    EXPECT_TRUE(gone.expired());
    // After the reset the first achievement can be completed again, which announces an event while
    // the old listener's banner no longer exists.
    manager->reset();
    manager->forceCompleteAchievement(manager->achievements()[0]);
}

// Type 2 has no animator, so both slides finish inside the call. Each end starts the next box, and
// the whole list has passed by the time displayAchievements returns.
TEST_F(AchievementsDisplay, AnAnimationWithoutAnAnimatorEndsAtOnce) {
    auto still = Table::of({{"animationType", 2}});
    const auto banner =
        display->newBanner(Table::of({{"animateIn", still}, {"animateOut", still}}));
    auto list = Table::list({achievement("One"), achievement("Two")});
    banner->displayAchievements(list);
    EXPECT_EQ(banner->notification(), nullptr);
    EXPECT_TRUE(banner->queue().empty());
    EXPECT_EQ(banner->numChildren(), 0u);

    bool done = false;
    // The text "move" is not the numeric move type 1, so it finds no animator either, yet the
    // completion callback still has to run or a queue would stop there.
    banner->animate(platform::display::newGroup(), "other", Table::of({{"animationType", "move"}}),
                    [&] { done = true; });
    EXPECT_TRUE(done);
}

// Any display group can act as the manager: the banner listens to it for the achievements event
// and calls its setShowBanner with the group itself first and the flag second.
TEST_F(AchievementsDisplay, AGivenManagerIsHeardInsteadOfTheEngineWideEvent) {
    auto manager = platform::display::newGroup();
    std::vector<Value> told;
    // The group is captured by reference. A captured pointer would make the group own a function
    // that owns the group, and it would never be released.
    manager->set("setShowBanner", Value(gv::makeProcedure([&](const gv::Args& args) {
                     EXPECT_EQ(gv::arg(args, 0), Value(manager));
                     told.push_back(gv::arg(args, 1));
                 })));
    const auto banner = display->newBanner(Table::of({{"achievementsManager", manager}}));
    EXPECT_THAT(told, ElementsAre(Value(false)));

    const auto completed = [](const char* title) {
        return Table::of({{"name", "achievements"},
                          {"phase", "completed"},
                          {"achievements", Table::list({achievement(title)})}});
    };
    app.runtime().events().dispatchEvent(completed("Elsewhere"));
    EXPECT_EQ(banner->notification(), nullptr);
    manager->dispatchEvent(completed("Mine"));
    EXPECT_EQ(titleOf(banner->notification()), "Mine");
    auto levelUp = Table::of({{"name", "achievements"}, {"phase", "levelup"}});
    manager->dispatchEvent(levelUp);
    // "Mine" is still showing, so a levelup event taken for a completion would be waiting in the
    // queue here.
    EXPECT_TRUE(banner->queue().empty());

    banner->removeSelf();
    EXPECT_THAT(told, ElementsAre(Value(false), Value(true)));
    EXPECT_FALSE(manager->hasEventListener("achievements"));
    // A value that is not an object cannot be a manager and is refused when the banner is built.
    EXPECT_THROW(display->newBanner(Table::of({{"achievementsManager", 7}})), gv::AssertionError);
}

TEST_F(AchievementsDisplay, ABoxThatCannotBeBuiltIsReportedAndTheOthersStillShow) {
    const auto manager = engine({"Good"});
    auto broken = Table::of(
        {{"id", "broken"}, {"conditions", Table::of({{"win", Table::of({{"value", 1}})}})}});
    // The entry without info is put first, so that its failure comes before the good one is shown.
    // The manager has read its configuration already, and init makes it read the longer list.
    gv::globalTable("configGVAchievementsManager")->table("achievements")->insertAt(1, broken);
    manager->init();
    const auto banner = display->newBanner();
    // Heard after the banner: it still hears the announcement.
    std::vector<TablePtr> later;
    app.runtime().events().addEventListener(gv::GVAchievementsManager::kEventName,
                                            gv::makeProcedure([&](const gv::Args& args) {
                                                later.push_back(gv::arg(args, 0).asTable());
                                            }));
    manager->postEvent("win", 1);
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVAchievementsDisplay : newNotificationForAchievement - ERROR : "
        "GVAchievementsDisplay : newNotificationForAchievement - the achievement has no info to "
        "show"));
    EXPECT_EQ(titleOf(banner->notification()), "Good");
    // Both completions are in a single announcement, and the failure inside the banner's listener
    // has not kept it from the next listener.
    EXPECT_EQ(later.size(), 1u);

    // A style the sheet does not hold is reported the same way, and leaves nothing behind.
    const auto styled = display->newBanner(Table::of({{"boxStyle", "missing"}}));
    const auto onStage = platform::display::stage().root()->numChildren();
    styled->displayAchievement(achievement("Unstyled"));
    EXPECT_TRUE(app.printedContaining(
        "WARNING : GVAchievementsDisplay : newNotificationForAchievement - ERROR : GVStyle"));
    EXPECT_EQ(styled->notification(), nullptr);
    // The failure happens after work on the box has begun; an equal count shows that no half-built
    // group stays on the stage.
    EXPECT_EQ(platform::display::stage().root()->numChildren(), onStage);
}

TEST_F(AchievementsDisplay, ThePictureOfABoxHeldOnScreen) {
    app.enableDisplay(960, 640);
    const Pixel background = [&] {
        // A frame has to be drawn before a pixel is read. This is what the same spot shows without
        // a box.
        app.drawFrame();
        return app.pixelAt(240, 25);
    }();
    // The title and the description are moved above and below the box's middle line and the
    // picture to the left, so the pixel at (240, 25) is plain box colour.
    const auto banner = display->newBanner(Table::of({{"boxStyle", "framed"},
                                                      {"titleStyle", "title"},
                                                      {"titleYOffset", -12},
                                                      {"titleXOffset", 15},
                                                      {"descriptionStyle", "description"},
                                                      {"descriptionYOffset", 12},
                                                      {"descriptionXOffset", 15},
                                                      {"imageXOffset", -70}}));
    auto shown = achievement("Sharpshooter", "Hit ten prisoners in a row");
    shown->table("info")->set("image", frame("tile"));
    banner->displayAchievement(shown);

    // 1200 ms lies in the hold, from 1000 to 1500, when the box stands still at y 25.
    app.advance(1200);
    const auto file = app.writeFrame("achievements_banner.png");
    SCOPED_TRACE(file.string());
    app.drawFrame();
    EXPECT_EQ(app.pixelAt(240, 25), kBoxColour);
    const auto content =
        std::dynamic_pointer_cast<platform::Group>(banner->notification()->children().back());
    // The picture is the third child, after the title and the description. Its colour is read at
    // the middle of its bounds.
    const auto image = content->child(3)->contentBounds();
    EXPECT_EQ(app.pixelAt((image.xMin + image.xMax) / 2, (image.yMin + image.yMax) / 2),
              style_fixtures::kTile);
    // 2600 ms in all, past the 2500 ms at which the box is gone, so the first pixel has to be
    // back.
    app.advance(1400);
    app.drawFrame();
    EXPECT_EQ(app.pixelAt(240, 25), background);
}

TEST_F(AchievementsDisplay, ABannerOnTheStageShowsAboveTheScenesAndOutlivesAChange) {
    app.enableDisplay(960, 640);
    constexpr Pixel kRed{200, 0, 0, 255}, kGreen{0, 200, 0, 255};
    // Each scene is registered as a factory under its name, so every load builds a new one in its
    // colour.
    app.runtime().modules().add("Red", [=] { return Value(std::make_shared<FilledScene>(kRed)); });
    app.runtime().modules().add("Green",
                                [=] { return Value(std::make_shared<FilledScene>(kGreen)); });
    auto& scenes = app.runtime().service<platform::SceneManager>();
    // The old scene is thrown away at a change. The banner is a child of the stage and not of a
    // scene, so it must not go with it.
    scenes.setPurgeOnSceneChange(true);
    const auto banner = display->newBanner();
    ASSERT_TRUE(scenes.gotoScene("Red"));
    banner->displayAchievement(achievement("First"));
    app.advance(1200);
    app.drawFrame();
    // Beside the title, inside the box.
    EXPECT_EQ(app.pixelAt(150, 25), kBoxColour);
    EXPECT_EQ(app.pixelAt(240, 200), kRed);

    ASSERT_TRUE(scenes.gotoScene("Green"));
    scenes.showOverlay("Red");
    // The first box has been up for 1300 ms and is still in its hold, with a new scene and an
    // overlay put in beneath it.
    app.advance(100);
    app.drawFrame();
    EXPECT_FALSE(banner->isRemoved());
    EXPECT_EQ(app.pixelAt(150, 25), kBoxColour);
    // The overlay covers the green scene here, which shows that the box is above overlays as well
    // as scenes.
    EXPECT_EQ(app.pixelAt(240, 200), kRed);
    scenes.hideOverlay();
    // Brings the first box to 2600 ms, so it has left and the second is shown at once instead of
    // being queued.
    app.advance(1300);
    banner->displayAchievement(achievement("Second"));
    app.advance(1200);
    app.drawFrame();
    EXPECT_EQ(app.pixelAt(150, 25), kBoxColour);
    // With the overlay hidden the new scene is seen again, while the banner built before both
    // scenes still draws on top.
    EXPECT_EQ(app.pixelAt(240, 200), kGreen);
}
