/*
 * Exercises the platform services a game calls: opening addresses, local and remote notifications,
 * analytics, alerts and native extensions. Several services come in two kinds, a recording one
 * that TestApp supplies and a desktop one that writes files, draws panels or launches a browser;
 * the tests build the desktop kind by hand, on the app's runtime or on a file in its documents
 * folder. Each test makes its own TestApp, which supplies the runtime, stage, taps and printed
 * output. The desktop files are read back as JSON, so their layout is checked as well as the
 * behaviour.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Function.hpp"
#include "platform/core/Json.hpp"
#include "platform/display/Display.hpp"
#include "platform/files/Files.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/LocalNotifications.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/NativeExtensions.hpp"
#include "platform/services/RemoteNotifications.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SystemServices.hpp"
#include "platform/widget/PushButton.hpp"
#include "support/TestApp.hpp"

using gv::Value;
using platform::Files;
using testing_support::TestApp;

TEST(SystemServices, OnlyHttpAndHttpsAddressesWithAHostOpen) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme is matched without regard to case and a host must follow it. Whitespace is
    // refused anywhere, so an address such as the one with a line break cannot carry a second
    // argument along.
    const Case cases[] = {
        {"http://example.org/a?b=c", true},
        {"https://example.org", true},
        {"HTTPS://Example.org/x", true},
        {"http://", false},
        {"http:///path", false},
        {"ftp://example.org/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--new-window", false},
        {"", false},
    };
    testing_support::TestApp app;
    auto& system = app.system();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(platform::SystemServices::isOpenableAddress(c.url), c.opens);
        // The log keeps growing over the cases, so each is judged by its change in length: one
        // more entry if it opens, none if it is refused.
        const auto before = system.openedURLs().size();
        EXPECT_EQ(system.openURL(c.url), c.opens);
        EXPECT_EQ(system.openedURLs().size(), before + (c.opens ? 1 : 0));
    }
}

// A page whose address was never set points at a reserved ".invalid" host: no browser opens
// for it, and the console says why.
TEST(SystemServices, AddressesOnReservedInvalidHostsAreNotOpened) {
    struct Case {
        std::string url;
        std::string_view host;
        bool opens;
    };
    // hostOf drops the user part and the port but keeps the case and the trailing dot, so the
    // check for the reserved name has to cope with both. Only the last label counts:
    // games.invalid.example.org ends in org and opens, and notinvalid is a different label.
    const Case cases[] = {
        {"https://games.invalid/?from=zorvane", "games.invalid", false},
        {"http://user:pw@Games.INVALID.:8080/x", "Games.INVALID.", false},
        {"https://invalid", "invalid", false},
        {"https://games.invalid.example.org/", "games.invalid.example.org", true},
        {"https://notinvalid/", "notinvalid", true},
    };
    testing_support::TestApp app;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(platform::SystemServices::hostOf(c.url), c.host);
        // Without this the message from a refused case would still be there when a later case
        // expects none.
        app.clearPrinted();
        const auto before = app.system().openedURLs().size();
        EXPECT_EQ(app.system().openURL(c.url), c.opens);
        EXPECT_EQ(app.system().openedURLs().size(), before + (c.opens ? 1 : 0));
        EXPECT_EQ(app.printedContaining("no address is set for this page"), !c.opens);
    }
}

namespace {

// The desktop's road for addresses, with a browser that only writes down what it is given.
struct BrowserLog final : platform::SystemServices {
    std::vector<std::string> opened;
    void quit() override {}
    // openURL in the base class decides whether an address may open and turns store addresses into
    // web pages; what arrives here is the final address. Returning true stands for a browser that
    // started.
    bool launchBrowser(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// Passing no file and a fixed map leaves these variables as the only source besides the defaults,
// whatever is set on the machine running the tests.
std::shared_ptr<platform::ServiceSettings> storeHosts(std::map<std::string, std::string> hosts) {
    return std::make_shared<platform::ServiceSettings>(
        platform::ServiceSettings::fixedEnvironment(std::move(hosts)), std::nullopt);
}

}  // namespace

TEST(SystemServices, StoreAddressesOpenTheStoresWebPagesOnTheirHostSettings) {
    struct Case {
        std::string url;
        std::optional<std::string> page;
    };
    // The market action picks the path, details or search, and the query is carried over whole;
    // another action such as launch has no page. For itms-apps the host is replaced and the path
    // and query are kept, with a slash put in when the path is empty: a bare ?x=1 becomes /?x=1.
    const Case cases[] = {
        {"market://details?id=com.example.game",
         "https://play.example.org/store/apps/details?id=com.example.game"},
        {"market://details?id=com.example.game&hl=en",
         "https://play.example.org/store/apps/details?id=com.example.game&hl=en"},
        {"MARKET://details?id=x", "https://play.example.org/store/apps/details?id=x"},
        {"market://search?q=zorvane", "https://play.example.org/store/search?q=zorvane"},
        {"market://launch?id=x", std::nullopt},
        {"itms-apps://itunes.example.com/app/id123?mt=8",
         "https://apps.example.org/app/id123?mt=8"},
        {"itms-apps://itunes.example.com", "https://apps.example.org/"},
        {"itms-apps://itunes.example.com?x=1", "https://apps.example.org/?x=1"},
        {"https://example.org/", std::nullopt},
    };
    TestApp app;
    // One host ends in a slash and the other does not, yet each page has a single slash after the
    // host. BrowserLog is handed no settings, so they must be set on the runtime before openURL
    // looks for them.
    app.runtime().setService<platform::ServiceSettings>(
        storeHosts({{"ZORVANE_GOOGLE_PLAY_HOST", "https://play.example.org/"},
                    {"ZORVANE_APP_STORE_HOST", "https://apps.example.org"}}));
    const auto& settings = app.runtime().service<platform::ServiceSettings>();
    BrowserLog desktop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(platform::SystemServices::storeWebPage(c.url, settings), c.page);
        // An ordinary web address has no store page and still opens, so the comparison of openURL
        // with page below would not hold for it.
        if (!platform::SystemServices::isStoreAddress(c.url)) continue;
        desktop.opened.clear();
        EXPECT_EQ(desktop.openURL(c.url), c.page.has_value());
        EXPECT_EQ(desktop.opened,
                  c.page ? std::vector<std::string>{*c.page} : std::vector<std::string>{});
    }
    // The recording services keep the address as it was given.
    EXPECT_TRUE(app.system().openURL("market://details?id=com.example.game"));
    EXPECT_EQ(app.system().openedURLs(),
              std::vector<std::string>{"market://details?id=com.example.game"});
}

TEST(SystemServices, WithoutStoreHostsAStoreAddressOpensNothingAndSaysSo) {
    TestApp app;
    // With an empty map no store host is configured, so there is no page to build. Each address
    // must be refused with exactly one printed line, hence the clearing before each round.
    app.runtime().setService<platform::ServiceSettings>(storeHosts({}));
    BrowserLog desktop;
    for (const char* url : {"market://details?id=com.example.game", "itms-apps://x/app/id1"}) {
        app.clearPrinted();
        EXPECT_FALSE(desktop.openURL(url)) << url;
        EXPECT_EQ(app.printed().size(), 1u) << url;
    }
    EXPECT_TRUE(desktop.opened.empty());
}

TEST(SystemServices, TheDesktopQuitEndsTheLoopAndKeepsTheSwitches) {
    testing_support::TestApp app;
    platform::DesktopSystemServices desktop(app.runtime());
    desktop.setBadge(3);
    desktop.setStatusBarHidden(true);
    desktop.setIdleTimer(false);
    EXPECT_EQ(desktop.badge(), 3);
    EXPECT_TRUE(desktop.isStatusBarHidden());
    EXPECT_FALSE(desktop.idleTimer());
    EXPECT_FALSE(desktop.openURL("mailto:someone@example.org"));
    // quit does not stop anything itself; it leaves a request on the runtime, which is what
    // quitRequested reports.
    desktop.quit();
    EXPECT_TRUE(app.runtime().quitRequested());
}

TEST(LocalNotifications, TheDesktopScheduleIsAJsonListInTheDocumentsFolder) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "local-notifications.json";
    {
        platform::DesktopLocalNotifications schedule(file);
        schedule.schedule({"BasicLocalNotification", 1'800'604'800, "Come back!", 0, "default"});
        // A nil badge is left out of the record, while the 0 in the entry above is a real value
        // and is written. The two must stay distinct.
        schedule.schedule({"Other", 1'800'000'100, "Hi", gv::Value(), gv::Value()});
    }
    const auto decoded = gv::json::decode(*Files::readText(file));
    ASSERT_TRUE(decoded && decoded->isTable());
    const auto list = decoded->asTable();
    ASSERT_EQ(list->length(), 2u);
    // Tables count from 1, so at(1) is the first entry; the vector from scheduled further down
    // counts from 0, where index 1 is the second.
    const auto first = list->at(1).asTable();
    EXPECT_EQ(first->string("name"), "BasicLocalNotification");
    EXPECT_EQ(first->number("fireTime"), 1'800'604'800);
    EXPECT_EQ(first->string("alert"), "Come back!");
    EXPECT_EQ(first->number("badge"), 0);
    EXPECT_EQ(first->string("sound"), "default");
    EXPECT_FALSE(list->at(2).asTable()->has("badge"));

    platform::DesktopLocalNotifications reopened(file);  // the schedule outlasts the run
    ASSERT_EQ(reopened.scheduled().size(), 2u);
    EXPECT_EQ(reopened.scheduled()[1].name, "Other");
    reopened.cancelAll();
    // The schedule object is still alive here, so cancelAll itself must have rewritten the file,
    // leaving an empty list in it.
    EXPECT_EQ(Files::readText(file), "[]");
}

TEST(LocalNotifications, AnUnreadableScheduleStartsEmpty) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "local-notifications.json";
    // writeText returns something that is false on success, so this asserts that the broken file
    // was really written.
    ASSERT_FALSE(Files::writeText(file, "{broken"));
    platform::DesktopLocalNotifications schedule(file);
    EXPECT_TRUE(schedule.scheduled().empty());
    EXPECT_TRUE(app.printedContaining("is not a list"));
}

TEST(LocalNotifications, AFireTimeBeyondAnyClockIsHeldAtTheLatest) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "local-notifications.json";
    // Both times lie far outside the range of a 64-bit integer, which ends near 9.2e18. Converting
    // such a double directly is undefined in C++, so loading has to clamp first: 1e300 becomes the
    // largest value and -1e300 the smallest.
    ASSERT_FALSE(Files::writeText(file, R"([{"name":"Far","fireTime":1e300},{"name":"Past",)"
                                        R"("fireTime":-1e300}])"));
    platform::DesktopLocalNotifications schedule(file);
    ASSERT_EQ(schedule.scheduled().size(), 2u);
    EXPECT_EQ(schedule.scheduled()[0].fireTime, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(schedule.scheduled()[1].fireTime, std::numeric_limits<std::int64_t>::min());
}

TEST(Analytics, TheDesktopAppendsOneJsonRecordALineAndNeverTheKey) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "analytics.log";
    platform::DesktopAnalytics analytics(app.runtime(), file);
    // No key has been given yet, so this event is dropped, not held back for later; only the two
    // events after init make a line.
    analytics.logEvent("beforeStart");
    analytics.init("SECRETKEY1234567890A");
    analytics.logEvent("EndGame", gv::Table::of({{"earnedCoins", 25}}));
    analytics.logEvent("startGame");
    const auto text = *Files::readText(file);
    EXPECT_EQ(text.find("SECRETKEY"), std::string::npos);
    EXPECT_EQ(text.find("beforeStart"), std::string::npos);
    std::vector<std::string> lines;
    // Collects only lines that end in a newline, so a record lacking one would be missed and the
    // count of 2 would fail. For "a\nb\n" start goes 0, 2, 4, giving a and b, and the search from
    // 4 finds nothing and stops.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 2u);
    const auto first = gv::json::decode(lines[0])->asTable();
    EXPECT_EQ(first->string("event"), "EndGame");
    // Equal only while the runtime's clock stands where it was when the event was logged; nothing
    // in this test advances it.
    EXPECT_EQ(first->number("time"), static_cast<double>(app.runtime().epochSeconds()));
    EXPECT_EQ(first->table("parameters")->number("earnedCoins"), 25);
    // An event logged without parameters has no such field at all, not an empty one.
    EXPECT_FALSE(gv::json::decode(lines[1])->asTable()->has("parameters"));
}

TEST(NativeAlerts, RecordedAlertsAnswerWithTheButtonPressed) {
    testing_support::TestApp app;
    auto& alerts = app.alerts();
    std::vector<int> answers;
    alerts.show({"Title", "Message", {"Close", "View"}}, [&](int i) { answers.push_back(i); });
    const int cancelled =
        alerts.show({"Other", "", {"OK"}}, [&](int i) { answers.push_back(10 + i); });
    alerts.cancel(cancelled);
    ASSERT_NE(alerts.openAlert(), nullptr);
    EXPECT_EQ(alerts.openAlert()->alert.title, "Title");
    // Buttons count from 1, so 2 is View. The press also closes the alert, and the next press
    // finds none open and returns false.
    EXPECT_TRUE(alerts.press(2));
    EXPECT_FALSE(alerts.press(1));
    EXPECT_EQ(answers, std::vector<int>{2});
}

namespace {

std::vector<std::shared_ptr<platform::PushButton>> buttonsOf(const platform::GroupPtr& panel) {
    std::vector<std::shared_ptr<platform::PushButton>> buttons;
    // Looks at direct children only and keeps their order, which the tests rely on as the order of
    // the labels given to show. The panel is dereferenced, so it must not be null.
    for (const auto& child : panel->children()) {
        if (auto button = std::dynamic_pointer_cast<platform::PushButton>(child)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

platform::Point centreOf(const platform::DisplayObjectPtr& object) {
    // The bounds are in the same content coordinates that app.tap takes, so the result can be
    // tapped as it is.
    return object->contentBounds().centre();
}

}  // namespace

TEST(NativeAlerts, TheDesktopDrawsAPanelWhoseButtonsAnswer) {
    testing_support::TestApp app;
    auto desktop = std::make_shared<platform::DesktopAlerts>(app.runtime());
    int touchedBehind = 0;
    // Fills the whole 480 by 320 stage, so a touch the alert lets through is bound to land on it
    // and be counted.
    auto behind = platform::display::newRect(nullptr, 0, 0, 480, 320);
    behind->addEventListener("touch", gv::makeFunction([&](const gv::Args&) {
                                 ++touchedBehind;
                                 return Value(true);
                             }));
    std::vector<int> answers;
    const int id = desktop->show({"Push Alert", "Hello there", {"Close", "View"}},
                                 [&](int i) { answers.push_back(i); });
    EXPECT_TRUE(app.printedLine("Alert: Push Alert - Hello there [Close] [View]"));
    const auto panel = desktop->panel(id);
    ASSERT_TRUE(panel);
    EXPECT_EQ(app.stage().nativeLayer()->children().back(), panel);
    const auto buttons = buttonsOf(panel);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getLabel(), "Close");
    EXPECT_EQ(buttons[1]->getLabel(), "View");
    EXPECT_LT(centreOf(buttons[0]).x, centreOf(buttons[1]).x);

    app.tap(5, 5);  // outside the panel: swallowed
    EXPECT_EQ(touchedBehind, 0);
    EXPECT_TRUE(answers.empty());
    // Taken before the tap, because the answer removes the panel from the stage. The shared
    // pointer in panel keeps the object alive, so isRemoved can still be asked afterwards.
    const auto view = centreOf(buttons[1]);
    app.tap(view.x, view.y);
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_FALSE(desktop->panel(id));
    EXPECT_TRUE(panel->isRemoved());
    app.tap(5, 5);
    EXPECT_EQ(touchedBehind, 2);  // began and ended reach it again
}

TEST(NativeAlerts, ManyButtonsStackAndACancelledAlertAnswersNothing) {
    testing_support::TestApp app;
    auto desktop = std::make_shared<platform::DesktopAlerts>(app.runtime());
    int answers = 0;
    // Two buttons sit side by side, as the test above shows, but three are laid out from top to
    // bottom in the order given.
    const int id =
        desktop->show({"Rate", "Please?", {"Yes", "Later", "Never"}}, [&](int) { ++answers; });
    const auto buttons = buttonsOf(desktop->panel(id));
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_LT(centreOf(buttons[0]).y, centreOf(buttons[1]).y);
    EXPECT_LT(centreOf(buttons[1]).y, centreOf(buttons[2]).y);
    // Cancelling takes the panel off the native layer as an answer would, but leaves the callback
    // uncalled.
    desktop->cancel(id);
    EXPECT_FALSE(desktop->panel(id));
    EXPECT_EQ(app.stage().nativeLayer()->numChildren(), 0u);
    EXPECT_EQ(answers, 0);
}

TEST(NativeAlerts, AnAlertStaysAboveWhatTheStageShowsAfterIt) {
    testing_support::TestApp app;
    // Needed before drawFrame and pixelAt, since this test checks what is really drawn.
    app.enableDisplay();
    auto desktop = std::make_shared<platform::DesktopAlerts>(app.runtime());
    std::vector<int> answers;
    const int id =
        desktop->show({"Title", "Message", {"OK"}}, [&](int i) { answers.push_back(i); });

    // A scene or overlay arriving later: a full-screen object brought to the front of the stage,
    // holding the focus of every touch.
    int touchedScene = 0;
    auto scene = platform::display::newRect(nullptr, 0, 0, 480, 320);
    scene->setFill(platform::Colour{0, 200, 0, 255});
    scene->toFront();
    scene->addEventListener("touch", gv::makeFunction([&](const gv::Args&) {
                                ++touchedScene;
                                return Value(true);
                            }));
    // Focus would normally send each touch to the scene wherever it lands, so the tap on OK proves
    // that the alert is asked before the focus is.
    app.stage().touches().setFocus(scene);

    app.drawFrame();
    const auto panel = desktop->panel(id);
    const auto centre = centreOf(panel);
    // Near the panel's left edge, clear of its texts.
    const auto pixel =
        app.pixelAt(centre.x - platform::DesktopAlerts::kPanelWidth / 2 + 6, centre.y);
    // The first two channels are red and green: the scene would give 0 and 200, the panel gives
    // 240 for both.
    EXPECT_EQ(pixel[0], 240);  // the panel's grey, not the scene's green
    EXPECT_EQ(pixel[1], 240);

    const auto ok = centreOf(buttonsOf(panel).at(0));
    app.tap(ok.x, ok.y);
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_EQ(touchedScene, 0);
}

TEST(RemoteNotifications, EventsReachTheGlobalDispatcher) {
    testing_support::TestApp app;
    std::vector<gv::TablePtr> events;
    // The listener sits on the runtime's own dispatcher and not on the service, which is where
    // game code hears both kinds of event. Each arrives as a table in the first argument, told
    // apart by its type field.
    app.runtime().events().addEventListener(
        "notification",
        gv::makeProcedure([&](const gv::Args& a) { events.push_back(a[0].asTable()); }));
    auto& remote = app.runtime().service<platform::RemoteNotifications>();
    remote.deliverRegistration("abc123");
    remote.deliverNotification("Hello", "active");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->string("type"), "remoteRegistration");
    EXPECT_EQ(events[0]->string("token"), "abc123");
    EXPECT_EQ(events[1]->string("type"), "remote");
    EXPECT_EQ(events[1]->string("applicationState"), "active");
    // A notification delivered while the program runs must not be taken for the one that launched
    // it.
    EXPECT_FALSE(remote.launchNotification());
}

TEST(NativeExtensions, TheRegistryIsEmptyUntilSomethingIsAdded) {
    testing_support::TestApp app;
    auto& extensions = app.runtime().service<platform::NativeExtensions>();
    // An unknown name gives nil and not an error, so a caller can test for an extension before
    // using it.
    EXPECT_TRUE(extensions.find("GVNNativeInfo").isNil());
    const auto fake = gv::Table::make();
    extensions.add("GVNNativeInfo", fake);
    EXPECT_EQ(extensions.find("GVNNativeInfo"), gv::Value(fake));
}
