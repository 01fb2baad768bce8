/*
 * Checks how push registration and push messages turn into web requests, alerts and opened links,
 * with a loopback server and a test app in place of the outside world. The fixture sets the
 * settings service and the configuration table, then a test loads the module and feeds it a token
 * or a notification. Effects are read back from the server's received requests, the open alert,
 * the opened URLs and the printed lines. Configuration has to be in place before loading, because
 * the module refuses to load without it.
 */
#include "gvkit/GVPush.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/RemoteNotifications.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SystemServices.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;

namespace {

constexpr const char* kKey = "AppKey_0123456789abcde";
constexpr const char* kSecret = "Secret_0123456789abcde";

struct PushFixture : ::testing::Test {
    testing_support::TestApp app;
    testing_support::LoopbackServer server;

    // Runs before each test body but does not load the module, so a test can still change or
    // remove the configuration first.
    PushFixture() {
        server.answer("/api/device_tokens/abc123", {200, ""});
        // The push host points at the loopback server so that the token request can be observed.
        // The link host only has to show up in link strings, so a fixed name is enough.
        app.runtime().setService<platform::ServiceSettings>(
            std::make_shared<platform::ServiceSettings>(
                platform::ServiceSettings::fixedEnvironment(
                    {{"ZORVANE_PUSH_HOST", "http://" + server.host()},
                     {"ZORVANE_LINK_HOST", "http://s.example.org"}}),
                std::nullopt));
        gv::setGlobal("configGVPush", Table::of({{"appKey", kKey}, {"appSecret", kSecret}}));
    }
    std::shared_ptr<gv::GVPush> load() { return platform::requireAs<gv::GVPush>("gvkit.GVPush"); }
    platform::RemoteNotifications& remote() {
        return app.runtime().service<platform::RemoteNotifications>();
    }
};

}  // namespace

TEST_F(PushFixture, TheDeviceTokenIsPutWithTheKeyPairAsBasicCredentials) {
    load();
    remote().deliverRegistration("abc123");
    // The request travels over a real socket, so the app is run until it has arrived. ASSERT stops
    // the test before received()[0] would read an empty list.
    ASSERT_TRUE(app.runUntil([&] { return !server.received().empty(); }));
    const auto request = server.received()[0];
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.path, "/api/device_tokens/abc123");
    EXPECT_EQ(request.body, "");
    // Base64 of "AppKey_0123456789abcde:Secret_0123456789abcde"
    EXPECT_EQ(request.headers.at("Authorization"),
              "Basic QXBwS2V5XzAxMjM0NTY3ODlhYmNkZTpTZWNyZXRfMDEyMzQ1Njc4OWFiY2Rl");
    // Gives later output time to appear before checking that neither half of the key pair was
    // printed.
    app.advance(1000);
    for (const auto& line : app.printed()) {
        EXPECT_EQ(line.find(kKey), std::string::npos);
        EXPECT_EQ(line.find(kSecret), std::string::npos);
    }
}

TEST_F(PushFixture, ATokenStaysOnePathSegment) {
    load();
    remote().deliverRegistration("../../admin?x=1");
    ASSERT_TRUE(app.runUntil([&] { return !server.received().empty(); }));
    // Sent escaped, the token arrives whole: the dots were not resolved and "?" began no query.
    EXPECT_EQ(server.received()[0].path, "/api/device_tokens/../../admin?x=1");
}

TEST_F(PushFixture, WithoutItsConfigurationTheModuleDoesNotLoad) {
    // An empty Value replaces the table that the fixture's constructor has just set.
    gv::setGlobal("configGVPush", Value());
    try {
        load();
        // Reached only when loading succeeds; without it, a missing exception would let the test
        // pass.
        ADD_FAILURE();
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : GVPush : init - configGVPush not found!");
    }
}

TEST_F(PushFixture, LinksComeFromTheFirstHttpRunOrTheTryWords) {
    auto push = load();
    struct Case {
        std::string text;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {"New levels at http://example.org/new?x=1 now!", "http://example.org/new?x=1"},
        {"See https://example.org/secure first", std::nullopt},
        {"Try the new levels! Now.", "http://s.example.org/try-the-new-levels"},
        {"Go to the country side", "http://s.example.org/try-side"},
        {"Try\tthis", std::nullopt},  // one space, not any blank
        {"Nothing to see here.", std::nullopt},
        {"http:// lonely", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(push->linkOf(c.text), c.link) << c.text;
    }
    // The table is changed after loading and the next call already follows it. The group in the
    // pattern captures "Tonight", which is lowercased and appended to the base URL.
    gv::globalTable("configGVPush")->set("linkBaseURL", "https://base.example.org/p/");
    gv::globalTable("configGVPush")->set("linkRegex", "play (\\w+)");
    EXPECT_EQ(push->linkOf("Come play Tonight"), "https://base.example.org/p/tonight");
}

TEST_F(PushFixture, InFrontTheLinkOpensOnlyOnView) {
    load();
    auto& alerts = app.alerts();
    remote().deliverNotification("Update at http://example.org/u today", "active");
    ASSERT_NE(alerts.openAlert(), nullptr);
    EXPECT_EQ(alerts.openAlert()->alert.title, "Push Alert");
    EXPECT_EQ(alerts.openAlert()->alert.message, "Update at http://example.org/u today");
    EXPECT_EQ(alerts.openAlert()->alert.buttons, (std::vector<std::string>{"Close", "View"}));
    EXPECT_TRUE(app.system().openedURLs().empty());
    // Buttons count from 1 in the order listed, so 1 is Close and 2 is View.
    alerts.press(1);
    EXPECT_TRUE(app.system().openedURLs().empty());

    remote().deliverNotification("Update at http://example.org/u today", "active");
    alerts.press(2);
    EXPECT_EQ(app.system().openedURLs(), std::vector<std::string>{"http://example.org/u"});
}

TEST_F(PushFixture, AnOpenedNotificationOpensItsLinkAtOnce) {
    auto push = load();
    remote().deliverNotification("Update at http://example.org/u today", "inactive");
    EXPECT_EQ(app.system().openedURLs(), std::vector<std::string>{"http://example.org/u"});
    EXPECT_EQ(app.alerts().openAlert(), nullptr);
    // A launch notification carries no state; the player opened it.
    push->receivedNotification(Table::of({{"alert", "Try again"}}));
    // "Try again" holds no address, so its link is built from the words and the link host.
    EXPECT_EQ(app.system().openedURLs().back(), "http://s.example.org/try-again");
    // Delivered in the background, no one tapped it: nothing opens.
    remote().deliverNotification("Update at http://example.org/v", "background");
    // Still the two links opened above.
    EXPECT_EQ(app.system().openedURLs().size(), 2u);
}

TEST_F(PushFixture, OnlyHttpAndHttpsLinksOpen) {
    // The scheme comes from the configured base here, not from the message text.
    gv::globalTable("configGVPush")->set("linkBaseURL", "javascript:alert('");
    auto push = load();
    // "inactive" would open a permitted link at once, so an empty list shows that the scheme
    // stopped it.
    push->receivedNotification(Table::of({{"alert", "Try now"}, {"applicationState", "inactive"}}));
    EXPECT_TRUE(app.system().openedURLs().empty());
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVPush : receivedNotification - only http and https links are opened!"));
}
