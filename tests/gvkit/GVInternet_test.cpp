#include "gvkit/GVInternet.hpp"

#include <gtest/gtest.h>

#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::Value;

namespace {

void useProbe(testing_support::TestApp& app, const std::string& url) {
    app.runtime().setService<platform::ServiceSettings>(std::make_shared<platform::ServiceSettings>(
        platform::ServiceSettings::fixedEnvironment({{"ZORVANE_CONNECTIVITY_PROBE", url}}),
        std::nullopt));
}

}  // namespace

TEST(GVInternet, WaitingCallsRunNewestFirstWhenTheProbeAnswers) {
    struct Case {
        const char* what;
        int status;
        bool online;
    };
    for (const Case& c : {Case{"page answers", 200, true}, Case{"page missing", 404, false}}) {
        SCOPED_TRACE(c.what);
        testing_support::TestApp app;
        testing_support::LoopbackServer server;
        server.answer("/probe", {c.status, "ok"});
        useProbe(app, server.url("/probe"));
        auto internet = platform::requireAs<gv::GVInternet>("gvkit.GVInternet");
        std::vector<std::string> ran;
        for (const char* name : {"first", "second", "third"}) {
            const auto answer = internet->executeIfInternet(
                [&ran, name] { ran.push_back(std::string("yes ") + name); },
                [&ran, name] { ran.push_back(std::string("no ") + name); });
            EXPECT_FALSE(answer);
        }
        EXPECT_TRUE(gv::globals()->get("internet").isNil());
        ASSERT_TRUE(app.runUntil([] { return !gv::globals()->get("internet").isNil(); }));
        EXPECT_EQ(gv::globals()->get("internet"), Value(c.online));
        const std::string word = c.online ? "yes " : "no ";
        EXPECT_EQ(ran, (std::vector<std::string>{word + "third", word + "second", word + "first"}));
        ASSERT_EQ(server.received().size(), 1u);

        // After the answer a call runs at once, also through the global function.
        ran.clear();
        const Value answer = gv::globals()
                                 ->get("executeIfInternet")
                                 .call({gv::makeFunction([&](const gv::Args&) {
                                            ran.push_back("yes");
                                            return Value();
                                        }),
                                        gv::makeFunction([&](const gv::Args&) {
                                            ran.push_back("no");
                                            return Value();
                                        })});
        EXPECT_EQ(answer, Value(c.online));
        EXPECT_EQ(ran, std::vector<std::string>{c.online ? "yes" : "no"});
    }
}

TEST(GVInternet, AnUnreachableProbeMeansNoInternet) {
    testing_support::TestApp app;
    std::string url;
    {
        testing_support::LoopbackServer server;
        url = server.url("/probe");
    }
    useProbe(app, url);
    platform::require("gvkit.GVInternet");
    ASSERT_TRUE(app.runUntil([] { return !gv::globals()->get("internet").isNil(); }));
    EXPECT_EQ(gv::globals()->get("internet"), Value(false));
}
