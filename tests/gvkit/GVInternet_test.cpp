/*
 * Checks how gvkit.GVInternet finds out whether there is a connection and how it wraps the native
 * web popup calls. Loading the module starts a probe of the configured address, and its outcome
 * lands in the global named internet, which is nil until then. Calls made in the meantime wait for
 * that outcome, and later calls run at once. The probe address, and for the popup test the native
 * functions too, must be set before the module is required.
 */
#include "gvkit/GVInternet.hpp"

#include <gtest/gtest.h>

#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Shape.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::Value;

namespace {

// Replaces the settings service with one that reads a fixed environment, so the probe address
// comes from the test and not from the machine it runs on. Call it before requiring
// gvkit.GVInternet, since loading the module is what starts the probe.
void useProbe(testing_support::TestApp& app, const std::string& url) {
    app.runtime().setService<platform::ServiceSettings>(std::make_shared<platform::ServiceSettings>(
        platform::ServiceSettings::fixedEnvironment({{"ZORVANE_CONNECTIVITY_PROBE", url}}),
        std::nullopt));
}

}  // namespace

TEST(GVInternet, WaitingCallsRunNewestFirstWhenTheProbeAnswers) {
    // Any answer means internet, whatever its status; only no answer means none.
    struct Case {
        const char* what;
        int status;  // 0: nobody listens
        bool online;
    };
    for (const Case& c :
         {Case{"page answers", 200, true}, Case{"page missing", 404, true},
          Case{"service unavailable", 503, true}, Case{"nobody listens", 0, false}}) {
        SCOPED_TRACE(c.what);
        testing_support::TestApp app;
        // Held by pointer so that it can be destroyed before the probe runs, which is how the last
        // case gets an address where nobody listens.
        auto server = std::make_unique<testing_support::LoopbackServer>();
        server->answer("/probe", {c.status, "ok"});
        useProbe(app, server->url("/probe"));
        // The address has to be taken from the server before this reset. Afterwards the port is
        // closed and the probe gets no answer.
        if (c.status == 0) server.reset();
        auto internet = platform::requireAs<gv::GVInternet>("gvkit.GVInternet");
        std::vector<std::string> ran;
        for (const char* name : {"first", "second", "third"}) {
            // The name is captured by value because the callbacks run after the loop has ended. A
            // result that tests false tells the caller that the call was put off, not that there
            // is no internet.
            const auto answer = internet->executeIfInternet(
                [&ran, name] { ran.push_back(std::string("yes ") + name); },
                [&ran, name] { ran.push_back(std::string("no ") + name); });
            EXPECT_FALSE(answer);
        }
        // Still nil, so three waiting calls have not produced an answer by themselves; the
        // application has to run for the probe to finish.
        EXPECT_TRUE(gv::globals()->get("internet").isNil());
        ASSERT_TRUE(app.runUntil([] { return !gv::globals()->get("internet").isNil(); }));
        EXPECT_EQ(gv::globals()->get("internet"), Value(c.online));
        const std::string word = c.online ? "yes " : "no ";
        // The waiting calls are run from the last one added back to the first. When the page
        // answers, the record reads yes third, yes second, yes first; with nobody listening it has
        // the same order with no.
        EXPECT_EQ(ran, (std::vector<std::string>{word + "third", word + "second", word + "first"}));
        if (server) {
            // The three waiting calls share a single probe. The check is skipped when the server
            // has been destroyed.
            EXPECT_EQ(server->received().size(), 1u);
        }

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
        // Once the outcome is known, the return value is the outcome itself, and just one of the
        // two functions has run by the time the call returns.
        EXPECT_EQ(answer, Value(c.online));
        EXPECT_EQ(ran, std::vector<std::string>{c.online ? "yes" : "no"});
    }
}

TEST(GVInternet, AnUnreachableProbeMeansNoInternet) {
    testing_support::TestApp app;
    std::string url;
    {
        // The server lives only inside this block. Its address outlives it, so the probe goes to a
        // port that has been closed.
        testing_support::LoopbackServer server;
        url = server.url("/probe");
    }
    useProbe(app, url);
    // No call to executeIfInternet is made, which shows that loading the module is enough to start
    // the probe and settle the global.
    platform::require("gvkit.GVInternet");
    ASSERT_TRUE(app.runUntil([] { return !gv::globals()->get("internet").isNil(); }));
    EXPECT_EQ(gv::globals()->get("internet"), Value(false));
}

TEST(GVInternet, WithTheProbeHostUnsetNothingIsSentAndOnePlainLineSaysSo) {
    testing_support::TestApp app;
    // An address of this form counts as no host set. The global still becomes false, so waiting
    // code gets an answer, and the printed log must hold exactly the one line.
    useProbe(app, "https://connectivity.zorvane.invalid/");
    platform::require("gvkit.GVInternet");
    ASSERT_TRUE(app.runUntil([] { return !gv::globals()->get("internet").isNil(); }));
    EXPECT_EQ(gv::globals()->get("internet"), Value(false));
    EXPECT_EQ(app.printed(), std::vector<std::string>{
                                 "GVInternet : no host is set; the connectivity probe is off"});
}

TEST(GVInternet, TheWebPopupGoesToThePlatformUnlessTheSimulatorFlagIsSet) {
    testing_support::TestApp app;
    useProbe(app, "http://127.0.0.1:9/");
    std::vector<std::string> calls;
    gv::setGlobal("native",
                  gv::Table::of({{"showWebPopup", gv::makeFunction([&](const gv::Args& args) {
                                      calls.push_back("show " + args[4].asString() + " " +
                                                      std::to_string(args.size()));
                                      return Value();
                                  })},
                                 {"cancelWebPopup", gv::makeFunction([&](const gv::Args&) {
                                      calls.push_back("cancel");
                                      return Value();
                                  })}}));
    const Value platformShow = gv::globalTable("native")->get("showWebPopup");
    auto internet = platform::requireAs<gv::GVInternet>("gvkit.GVInternet");
    const auto native = gv::globalTable("native");
    EXPECT_NE(native->get("showWebPopup"), platformShow);
    EXPECT_EQ(gv::globalTable("GV")->table("old")->get("showWebPopup"), platformShow);

    // Without the simulator flag the wrapper passes everything on: the recorded 6 counts the four
    // frame numbers, the page and the options table.
    native->get("showWebPopup").call({10, 20, 320, 50, "page.html", gv::Table::make()});
    native->get("cancelWebPopup").call();
    EXPECT_EQ(calls, (std::vector<std::string>{"show page.html 6", "cancel"}));

    // The flag is set after the module was loaded and still takes effect, so it is read at the
    // time of the call.
    gv::setGlobal("simulator", true);
    calls.clear();
    native->get("showWebPopup").call({10, 20, 320, 50, "page.html"});
    // The test keeps its own reference to the rectangle so that it can still ask whether it was
    // removed after the cancel. The first four arguments become its left, top, width and height.
    const auto rect = std::dynamic_pointer_cast<platform::Rect>(internet->placeholder());
    ASSERT_TRUE(rect);
    const auto box = rect->contentBounds();
    EXPECT_EQ(box.xMin, 10);
    EXPECT_EQ(box.yMin, 20);
    EXPECT_EQ(box.width(), 320);
    EXPECT_EQ(box.height(), 50);
    EXPECT_EQ(std::get<platform::Colour>(rect->fill()), platform::Colour::grey(100));
    native->get("cancelWebPopup").call();
    EXPECT_TRUE(rect->isRemoved());
    EXPECT_TRUE(calls.empty());
    native->get("cancelWebPopup").call();  // nothing left to remove: the platform's cancel
    EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
}
