/*
 * Runs the install ping of gv::GVRegister against a loopback HTTP server, or against a port nobody
 * serves, and checks what is stored, printed and published. A test builds a Start, which writes
 * the optional settings file and sets the services and globals before the module is loaded.
 * registerOnce then loads the module, triggers the ping and runs the application until no request
 * is pending; only after that do the flag, the printed lines and the publishInstall calls mean
 * anything. The settings text is the one thing passed from one start to the next.
 */
#include "gvkit/GVRegister.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "gvkit/GVNativeInfo.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/files/Files.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/SocialNetwork.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::Value;
using testing_support::LoopbackServer;

namespace {

constexpr const char* kError =
    "ERROR : GVRegister : registerListener - Register network request error!";

// One start of the application: the ping goes to `url` (the Google build's address).
struct Start {
    testing_support::TestApp app;
    // Kept here as well as handed to the runtime, so that the calls can be read after the ping.
    std::shared_ptr<platform::RecordingSocialNetwork> social =
        std::make_shared<platform::RecordingSocialNetwork>();

    explicit Start(const std::optional<std::string>& url,
                   const std::optional<std::string>& settings = std::nullopt) {
        // Written before a module is loaded, so that GVRegister meets the file an earlier start
        // left behind.
        if (settings) {
            platform::Files::writeText(app.documentsDirectory() / gv::GVSettingsFile::kFileName,
                                       *settings);
        }
        app.runtime().setService<platform::SocialNetwork>(social);
        gv::setGlobal("GVStore", Table::of({{"google", true}}));
        gv::setGlobal("configGVFB", Table::of({{"appId", "4242"}}));
        // The iOS entry is a decoy: a Google build that picked it would miss the test's server,
        // and with no "android" entry the table still isn't empty.
        auto urls = Table::of({{"iOS", "http://127.0.0.1:9/ios"}});
        if (url) urls->set("android", *url);
        gv::setGlobal("configGVRegister", urls);
    }
    std::shared_ptr<gv::GVRegister> registerOnce() {
        auto module = platform::requireAs<gv::GVRegister>("gvkit.GVRegister");
        module->registerInstall();
        auto& http = app.runtime().service<platform::HttpClient>();
        // registerInstall only queues the request. The answer is handled while the application
        // runs, so a check made before this wait could see the state from before the answer.
        EXPECT_TRUE(app.runUntil([&] { return http.pendingCount() == 0; }));
        return module;
    }
    bool registered() {
        return platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile")
            ->read("kGVRegistered")
            .truthy();
    }
    std::string settingsText() {
        // With no settings file yet, readText yields no value and the text is empty.
        return platform::Files::readText(app.documentsDirectory() / gv::GVSettingsFile::kFileName)
            .value_or("");
    }
    std::size_t installsPublished() const {
        const auto calls = social->callsOf("publishInstall");
        // The id comes from configGVFB, so each count also checks that the configured id was
        // passed on.
        for (const auto& call : calls) EXPECT_EQ(call.appId, "4242");
        return calls.size();
    }
};

// An address where nothing listens.
std::string deadAddress() {
    // The server ends with this function, so the port in the returned address no longer answers.
    LoopbackServer gone;
    return gone.url("/zorvaneand-register");
}

}  // namespace

TEST(GVRegister, OnlyASuccessfulAnswerRegistersTheInstall) {
    struct Case {
        const char* what;
        std::optional<LoopbackServer::Reply> reply;  // none: nothing listens
        bool registered;
    };
    // The 204 case shows that the status decides and that an empty body still counts as success.
    const Case cases[] = {
        {"200", LoopbackServer::Reply{200, "ok"}, true},
        {"204 without a body", LoopbackServer::Reply{204, ""}, true},
        {"404", LoopbackServer::Reply{404, "not found"}, false},
        {"500", LoopbackServer::Reply{500, "oops"}, false},
        {"no server", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<LoopbackServer> server;
        // Used as it is only by the last case; a case with a reply replaces it by the live
        // server's address.
        std::string url = deadAddress();
        if (c.reply) {
            server.emplace();
            server->answer("/zorvaneand-register", *c.reply);
            url = server->url("/zorvaneand-register");
        }
        Start start(url);
        start.registerOnce();
        EXPECT_EQ(start.registered(), c.registered);
        // The error line and the flag exclude each other, while the install is published once
        // whatever the ping's result.
        EXPECT_EQ(start.app.printedLine(kError), !c.registered);
        EXPECT_EQ(start.installsPublished(), 1u);
        if (server) {
            // One request even after 404 or 500: a failed ping isn't repeated within the same
            // start.
            ASSERT_EQ(server->received().size(), 1u);
            const auto request = server->received()[0];
            EXPECT_EQ(request.method, "GET");
            EXPECT_EQ(request.headers.at("User-Agent"), gv::GVNativeInfo::kIPhoneFallback);
            EXPECT_EQ(request.body, "");
        }
    }
}

TEST(GVRegister, AFailedPingIsSentAgainAtTheNextStartAndNeverOnceRegistered) {
    LoopbackServer server;
    server.answer("/zorvaneand-register", {200, "ok"});
    std::string carried;
    {
        // The block ends this application before the next one begins, so nothing but the carried
        // text links the two.
        Start first(deadAddress());
        first.registerOnce();
        EXPECT_FALSE(first.registered());
        EXPECT_EQ(first.installsPublished(), 1u);
        carried = first.settingsText();
    }
    {
        Start second(server.url("/zorvaneand-register"), carried);
        second.registerOnce();
        EXPECT_TRUE(second.registered());
        EXPECT_EQ(second.installsPublished(), 1u);
        carried = second.settingsText();
    }
    Start third(server.url("/zorvaneand-register"), carried);
    third.registerOnce();
    // The single request is the second start's: the first went to the dead address and the third
    // found the flag set.
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_EQ(third.installsPublished(), 1u);
}

TEST(GVRegister, WithoutAnAddressForTheBuildNothingIsSentButTheInstallIsPublished) {
    Start start(std::nullopt);
    start.registerOnce();
    EXPECT_TRUE(start.app.printedLine("WARNING : GVRegister : register - no url found!"));
    EXPECT_EQ(start.installsPublished(), 1u);
}

TEST(GVRegister, WithTheHostUnsetNothingIsSentAndOnePlainLineSaysSo) {
    // The .invalid ending is reserved and never resolves. GVRegister takes it as a host not set,
    // so the outcome is a plain line and not a request error.
    Start start("https://links.zorvane.invalid/zorvaneand-register");
    start.registerOnce();
    EXPECT_FALSE(start.app.printedLine(kError));
    const auto& printed = start.app.printed();
    // Counts lines that begin with the module's name; the error and warning lines begin with ERROR
    // or WARNING and would not be counted, hence the separate check above.
    EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                            [](const std::string& line) { return line.starts_with("GVRegister"); }),
              1);
    EXPECT_TRUE(start.app.printedLine("GVRegister : no host is set; the install ping is off"));
    EXPECT_FALSE(start.registered());
    EXPECT_EQ(start.installsPublished(), 1u);
}

TEST(GVRegister, WithoutItsConfigurationRegisterStops) {
    Start start(std::nullopt);
    // Start always sets this table, so it is taken away afterwards, but still before the module is
    // loaded.
    gv::setGlobal("configGVRegister", Value());
    try {
        platform::requireAs<gv::GVRegister>("gvkit.GVRegister")->registerInstall();
        ADD_FAILURE() << "no error";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : GVRegister : getRegisterURL - configGVRegister not found!");
    }
}

TEST(GVRegister, TheLibraryLoaderRegistersAtStartUp) {
    LoopbackServer server;
    server.answer("/zorvaneand-register", {200, "ok"});
    Start start(server.url("/zorvaneand-register"));
    // The game's whole configuration, with the ping sent to the test's server.
    platform::require("GVConfig");
    gv::setGlobal("configGVRegister", Table::of({{"android", server.url("/zorvaneand-register")}}));
    gv::setGlobal("configGVFB", Table::of({{"appId", "4242"}}));
    // Nothing calls registerInstall here; loading the library is enough to send the ping.
    platform::require("gvkit.GVLibrary");
    auto& http = start.app.runtime().service<platform::HttpClient>();
    ASSERT_TRUE(start.app.runUntil([&] { return http.pendingCount() == 0; }));
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_EQ(start.installsPublished(), 1u);
    EXPECT_TRUE(start.registered());
    EXPECT_NE(gv::global<gv::GVRegister>("GVRegister"), nullptr);
}
