/*
 * Takes the rating module through simulated starts of one device and checks when the prompt
 * appears, what each answer changes, and what reaches analytics and the store. Device::start()
 * moves the clock, and configureRun() installs the services and globals before it loads the
 * module. Stored settings carry over from one start to the next, while the record of alerts begins
 * empty, so promptsShown() covers the current run only. The last two tests load the module without
 * Device, to catch the errors it raises.
 */
#include "gvkit/GVRating.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/StoreRating.hpp"
#include "platform/services/SystemServices.hpp"
#include "support/DeviceRuns.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// In seconds. start() multiplies before it truncates, so part days count: 1.5 days become 129600
// seconds.
constexpr std::int64_t kDay = 86400;

// The values are the positions of the buttons in the alert, counted from 1, and go straight to
// press(). They must follow the order in which the prompt lists its buttons.
enum Button { Rate = 1, Later = 2, Never = 3 };

// Runs of the application on one device with the rating configured; `configure` adjusts the
// rating's configuration at every start.
class Device {
public:
    explicit Device(std::function<void(TablePtr&)> configure = {})
        : configure_(std::move(configure)) {}

    // Starts the application `day` days after the first start and counts the start.
    testing_support::TestApp& start(double day = 0, bool amazon = false) {
        // Has to be stored before the run starts, because configureRun() reads it to choose the
        // store global.
        amazon_ = amazon;
        return runs_.start(testing_support::DeviceRuns::kFirstStart +
                           static_cast<std::int64_t>(day * kDay));
    }
    // Counts as one more use, like a start, but stays in the same run, so the alerts shown so far
    // are kept.
    void resume() { app().runtime().raiseSystemEvent("applicationResume"); }
    // The settings file the next start finds.
    void setStoredSettings(std::string text) {
        runs_.setDocument(gv::GVSettingsFile::kFileName, std::move(text));
    }

    std::shared_ptr<gv::GVRating> rating() {
        return platform::requireAs<gv::GVRating>("gvkit.GVRating");
    }
    testing_support::TestApp& app() { return runs_.app(); }
    // Needs an earlier start(), which creates the object. Each run gets a new one, so requests()
    // holds only that run's requests.
    platform::RecordingStoreRating& storeRating() { return *rating_; }
    int promptsShown() { return static_cast<int>(app().alerts().shown().size()); }
    bool answer(Button button) { return app().alerts().press(button); }

private:
    // The order matters: the services and globals have to be in place before the closing rating()
    // call loads the module, which stops with an error if configGVRating is absent.
    void configureRun(testing_support::TestApp& app) {
        // With false the rating popup is not available, the situation that both store tests build
        // on.
        rating_ = std::make_shared<platform::RecordingStoreRating>(false);
        app.runtime().setService<platform::StoreRating>(rating_);
        app.runtime().setService<platform::ServiceSettings>(
            std::make_shared<platform::ServiceSettings>(
                platform::ServiceSettings::fixedEnvironment(
                    {{"ZORVANE_AMAZON_STORE_HOST", "https://store.example.org/"}}),
                std::nullopt));
        // The Amazon build has the google flag set too, yet its request lists only "amazon": that
        // flag takes precedence.
        gv::setGlobal("GVStore", amazon_ ? Table::of({{"amazon", true}, {"google", true}})
                                         : Table::of({{"google", true}}));
        // The space in the bundle name shows where it is escaped: the popup request gets the name
        // unchanged, the store page address gets %20.
        gv::setGlobal("configGV", Table::of({{"appstoreID", "123456"},
                                             {"androidBundle", "org.example.game fun"}}));
        // The text of the third button is left out, so the prompt falls back on "No, thanks.".
        auto config = Table::of({
            {"title", "Rate it!"},
            {"message", "Please rate."},
            {"rateButton", "Let's do it!"},
            {"rateLaterButton", "Not now"},
            {"customEvents", Table::make()},
        });
        if (configure_) configure_(config);
        gv::setGlobal("configGVRating", config);
        platform::require("gvkit.GVAnalytics");
        rating();
    }

    std::function<void(TablePtr&)> configure_;
    bool amazon_ = false;
    std::shared_ptr<platform::RecordingStoreRating> rating_;
    // Declared last, so it is destroyed first, while the members its callback uses still exist.
    // The callback holds `this`, so a Device must stay where it was built.
    testing_support::DeviceRuns runs_{[this](testing_support::TestApp& app) { configureRun(app); }};
};

std::vector<std::string> analyticsEvents(testing_support::TestApp& app) {
    std::vector<std::string> names;
    for (const auto& event : app.analytics().events()) names.push_back(event.name);
    return names;
}

}  // namespace

TEST(GVRating, ThePromptOffersTheConfiguredButtonsAndDefaultsTheMissingOne) {
    Device device;
    auto& app = device.start();
    // Loading also publishes the module as a global, and both ways lead to the same object.
    EXPECT_EQ(gv::global<gv::GVRating>("GVRating"), device.rating());
    device.rating()->displayRateAlert("show");
    const auto* prompt = app.alerts().openAlert();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->alert.title, "Rate it!");
    EXPECT_EQ(prompt->alert.message, "Please rate.");
    EXPECT_EQ(prompt->alert.buttons,
              (std::vector<std::string>{"Let's do it!", "Not now", "No, thanks."}));
}

TEST(GVRating, TheUseTriggerComesAtItsCountAndAgainThatManyUsesAfterNotNow) {
    Device device([](TablePtr& config) { config->set("usesToPrompt", 3); });
    device.start();
    device.start();
    EXPECT_EQ(device.promptsShown(), 0);
    device.start();
    ASSERT_EQ(device.promptsShown(), 1);
    // The third start brought the count to 3 and the prompt. This answer takes the count back to
    // zero.
    device.answer(Later);
    EXPECT_EQ(analyticsEvents(device.app()), std::vector<std::string>{"Rate-Later"});

    // The count starts again: two resumes and a restart make three more uses.
    device.resume();
    device.resume();
    EXPECT_EQ(device.promptsShown(), 1);
    device.start();
    // This is the new run's own prompt, not the earlier one: two resumes and this start bring the
    // count to 3 again.
    EXPECT_EQ(device.promptsShown(), 1);
    EXPECT_EQ(device.rating()->status()->get("kEventUses"), Value(3));
}

TEST(GVRating, TheDayTriggerComesFirstAndNotNowResetsOnlyIt) {
    Device device([](TablePtr& config) {
        config->set("usesToPrompt", 3);
        config->set("daysToPrompt", 2);
    });
    device.start(0);
    device.start(1);
    EXPECT_EQ(device.promptsShown(), 0);
    // Third use on the second day: both are due, the day trigger is shown.
    device.start(2);
    ASSERT_EQ(device.promptsShown(), 1);
    // Only the trigger that was shown starts over. The use count stays at 3, where in the test
    // before the same answer cleared it.
    device.answer(Later);
    EXPECT_EQ(device.rating()->status()->get("kEventUses"), Value(3));

    // The use count runs past 3; the use trigger does not fire again.
    device.resume();
    device.start(3);
    EXPECT_EQ(device.promptsShown(), 0);
    // 3, then 4 with the resume and 5 with the start. The use trigger fires on reaching its number
    // exactly, so a count that has passed it stays quiet.
    EXPECT_EQ(device.rating()->status()->get("kEventUses"), Value(5));
    // Two days after "Not now" the day trigger comes again.
    device.start(4);
    EXPECT_EQ(device.promptsShown(), 1);
}

TEST(GVRating, ADayTriggerIsDueAtTheFirstStartThatManyDaysLater) {
    Device device([](TablePtr& config) { config->set("daysToPrompt", 2); });
    device.start(0);
    // Just under two days is too early, while exactly 2 x 86400 = 172800 seconds is enough.
    device.start(1.9);
    EXPECT_EQ(device.promptsShown(), 0);
    device.start(2);
    EXPECT_EQ(device.promptsShown(), 1);
}

TEST(GVRating, AStoredDayThatIsNoDateIsReportedAndTheDaysCountAgain) {
    struct Case {
        const char* name;
        const char* days;
        const char* where;
    };
    // The two values are caught at different points. The first has the shape of a date and gets
    // past init, so checkTriggers reports it; the text is already refused in init.
    for (const Case& c : {
             Case{"a year far out of range", R"({"year":1e300,"month":1,"day":1})",
                  "checkTriggers"},
             Case{"a text", R"("tomorrow")", "init"},
         }) {
        SCOPED_TRACE(c.name);
        Device device([](TablePtr& config) { config->set("daysToPrompt", 2); });
        // Written before the first start, so the module finds it as if an earlier run had left it.
        device.setStoredSettings(std::string(R"({"kGVRatingStatus":{"kEventDays":)") + c.days +
                                 R"(,"kEventUses":1}})");
        auto& app = device.start(10);
        EXPECT_TRUE(app.printedLine(std::string("WARNING : GVRating : ") + c.where +
                                    " - kEventDays holds no date; the days to the prompt "
                                    "count again."));
        // The bad date is replaced by the current day, so counting begins at day 10: day 11 is too
        // early and day 12 is due.
        EXPECT_EQ(device.promptsShown(), 0);
        device.start(11);
        EXPECT_EQ(device.promptsShown(), 0);
        device.start(12);
        EXPECT_EQ(device.promptsShown(), 1);
    }
}

TEST(GVRating, ACustomEventPromptsAtEachListedCount) {
    Device device([](TablePtr& config) {
        config->set("customEvents", Table::of({{"show", Table::list({1, 5})}}));
    });
    device.start();
    std::vector<int> prompted;
    for (int call = 1; call <= 6; ++call) {
        // The result is the name of the trigger that prompted, or empty when none did. The first
        // alert is never answered here, and that does not hold back the one at count 5.
        const auto fired = device.rating()->logEvent("show");
        if (fired) {
            EXPECT_EQ(*fired, "show");
            prompted.push_back(call);
        }
    }
    EXPECT_EQ(prompted, (std::vector<int>{1, 5}));
    EXPECT_EQ(device.promptsShown(), 2);
}

TEST(GVRating, AGivenValueSetsTheCount) {
    Device device([](TablePtr& config) { config->set("usesToPrompt", 10); });
    device.start();
    // The value replaces the count instead of adding to it: the start had made it 1, and it
    // becomes 10, not 11, which meets the configured number at once.
    EXPECT_EQ(device.rating()->logEvent("kEventUses", 10), "kEventUses");
    EXPECT_EQ(device.rating()->status()->get("kEventUses"), Value(10));
    EXPECT_EQ(device.promptsShown(), 1);
}

TEST(GVRating, NoThanksEndsThePromptsForGoodAcrossRestarts) {
    Device device([](TablePtr& config) {
        // The first two counts are both listed, so it is the refusal that keeps logEvent() quiet,
        // not a count that is missing from the list.
        config->set("customEvents", Table::of({{"show", Table::list({1, 2})}}));
    });
    device.start();
    device.rating()->displayRateAlert("show");
    device.answer(Never);
    EXPECT_EQ(analyticsEvents(device.app()), std::vector<std::string>{"Rate-Never"});
    device.rating()->displayRateAlert("show");
    EXPECT_EQ(device.rating()->logEvent("show"), std::nullopt);
    EXPECT_EQ(device.promptsShown(), 1);

    // The refusal is part of the stored settings, so it also silences a new run, for direct calls
    // and for counted events.
    device.start();
    device.rating()->displayRateAlert("show");
    device.rating()->logEvent("show");
    EXPECT_EQ(device.promptsShown(), 0);
}

TEST(GVRating, RatingMarksTheGameRatedEvenWhenThePopupIsMissing) {
    Device device;
    device.start();
    device.rating()->displayRateAlert("show");
    // The request is made and the game is marked as rated whether or not the popup can be shown.
    device.answer(Rate);
    ASSERT_EQ(device.storeRating().requests().size(), 1u);
    const auto& request = device.storeRating().requests()[0];
    EXPECT_EQ(request.iOSAppId, "123456");
    EXPECT_EQ(request.androidAppPackageName, "org.example.game fun");
    EXPECT_EQ(request.supportedAndroidStores, std::vector<std::string>{"google"});
    EXPECT_EQ(request.nookAppEAN, std::nullopt);
    // A Google build opens nothing in place of the popup.
    EXPECT_TRUE(device.app().system().openedURLs().empty());
    EXPECT_EQ(analyticsEvents(device.app()), std::vector<std::string>{"Rate-Yes"});

    // The mark outlives the restart and blocks even a direct request for the prompt.
    device.start();
    device.rating()->displayRateAlert("show");
    EXPECT_EQ(device.promptsShown(), 0);
}

TEST(GVRating, OnAnAmazonBuildWithoutThePopupTheStorePageOpens) {
    Device device;
    device.start(0, true);
    // Called directly: rating does not depend on a prompt having been shown.
    device.rating()->rate();
    EXPECT_EQ(device.storeRating().requests().at(0).supportedAndroidStores,
              std::vector<std::string>{"amazon"});
    // The configured host supplies the beginning of the address, including its slash; the path and
    // the escaped bundle name follow.
    EXPECT_EQ(device.app().system().openedURLs(),
              std::vector<std::string>{
                  "https://store.example.org/gp/mas/dl/android?p=org.example.game%20fun"});
}

TEST(GVRating, ResetAsksAgain) {
    Device device([](TablePtr& config) {
        config->set("usesToPrompt", 2);
        config->set("customEvents", Table::of({{"show", Table::list({2})}}));
    });
    device.start();
    device.rating()->logEvent("show");
    // Recorded before the reset, so that there is a refusal to undo along with the counts.
    device.rating()->cancelRate();
    device.rating()->reset();
    const auto status = device.rating()->status();
    EXPECT_FALSE(status->has("kRatingCanceled"));
    EXPECT_FALSE(status->has("kEventUses"));
    EXPECT_FALSE(status->has("show"));
    EXPECT_FALSE(status->has("kEventDays"));
    // The use count begins at zero again, so the second resume reaches 2 and prompts, which also
    // shows that the refusal is gone.
    device.resume();
    device.resume();
    EXPECT_EQ(device.promptsShown(), 1);
}

TEST(GVRating, ConfigurationErrorsStopWithTheirMessages) {
    struct Case {
        const char* what;
        std::function<void(TablePtr&)> configure;
        std::function<void(gv::GVRating&)> act;
        const char* message;
    };
    const Case cases[] = {
        {"days that are not a number", [](TablePtr& config) { config->set("daysToPrompt", "two"); },
         nullptr,
         "ERROR : GVRating : resetDaysEvent - number expected on configGVRating.daysToPrompt ( "
         "got string)!"},
        {"uses that are not a number",
         [](TablePtr& config) { config->set("usesToPrompt", Table::make()); },
         [](gv::GVRating& rating) { rating.logEvent("kEventUses"); },
         "ERROR : GVRating : logEvent - number expected on configGVRating.usesToPrompt ( got "
         "table)!"},
    };
    // Each case gets its own app and loads the module inside the try block, where the error can be
    // caught. Device would load it during start().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestApp app;
        auto config = Table::of({{"customEvents", Table::make()}});
        c.configure(config);
        gv::setGlobal("configGVRating", config);
        try {
            // A case without `act` expects loading itself to fail, as the day setting is checked
            // there. The other goes on to log a use, which needs the use setting.
            if (!c.act) {
                gv::GVRating::load();
            } else {
                c.act(*gv::GVRating::load());
            }
            ADD_FAILURE() << "no error";
        } catch (const gv::AssertionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(GVRating, WithoutItsConfigurationTheModuleDoesNotLoad) {
    // Nothing sets configGVRating here, so the test relies on a new app starting without the
    // globals of earlier tests.
    testing_support::TestApp app;
    try {
        gv::GVRating::load();
        ADD_FAILURE() << "no error";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : configGVRating - configGVRating not found!");
    }
}
