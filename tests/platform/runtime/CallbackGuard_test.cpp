/*
 * Checks that an error leaving a callback is printed with the place it came from and does not stop
 * the frame loop. A table of cases registers a throwing and a quiet callback for each of six
 * kinds, and one loop runs them all with the same expectations. Two further tests cover a thrown
 * value that is no exception object and an error the test did not announce. A test that wants
 * errors has to call expectCallbackErrors before they happen, since TestApp otherwise turns them
 * into test failures.
 */
#include "platform/runtime/CallbackGuard.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tween/TweenService.hpp"
#include "support/FakeAnimatable.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::Value;
using testing_support::TestApp;

namespace {

// Its text ends the expected line of each case below, so the report has to carry the message
// unchanged after the place.
const gv::AssertionError kFailure("ERROR : Remote : answer - field missing");

// Registers two callbacks of one kind, the first of which throws; `after` is the second.
using Arrange =
    std::function<void(TestApp& app, std::function<void()> thrower, std::function<void()> after)>;

// Adapts a plain body to the function type that events and timers take. It drops the arguments and
// returns nil, so the listener does not claim the event as handled.
gv::FunctionPtr listener(std::function<void()> body) {
    return gv::makeFunction([body = std::move(body)](const gv::Args&) {
        body();
        return Value();
    });
}

}  // namespace

TEST(CallbackGuard, AnErrorLeavingACallbackIsPrintedWithItsPlaceAndTheLoopGoesOn) {
    // Has to exist before the case table, whose network entry calls server.url while the table is
    // being built.
    testing_support::LoopbackServer server;
    server.answer("/doc", {200, "{}"});
    struct Case {
        const char* kind;
        Arrange arrange;
        std::string line;
    };
    const Case cases[] = {
        {"enterFrame listener",
         [](TestApp& app, auto thrower, auto after) {
             app.runtime().events().addEventListener("enterFrame", listener(thrower));
             app.runtime().events().addEventListener("enterFrame", listener(after));
         },
         "ERROR in a listener (enterFrame): ERROR : Remote : answer - field missing"},
        {"application event listener",
         [](TestApp& app, auto thrower, auto after) {
             app.runtime().events().addEventListener("system", listener(thrower));
             app.runtime().events().addEventListener("system", listener(after));
             app.runtime().raiseSystemEvent("applicationResume");
         },
         "ERROR in a listener (system): ERROR : Remote : answer - field missing"},
        {"timer",
         [](TestApp& app, auto thrower, auto after) {
             app.runtime().timers().performWithDelay(10, listener(thrower));
             app.runtime().timers().performWithDelay(10, listener(after));
         },
         "ERROR in a timer listener: ERROR : Remote : answer - field missing"},
        {"tween completion",
         [](TestApp& app, auto thrower, auto after) {
             auto& tweens = app.runtime().service<platform::TweenService>();
             const auto target = std::make_shared<testing_support::FakeAnimatable>();
             // The completion lambda copies `done`, because the list this loop walks is gone by
             // the time the tween ends, 50 ms later.
             for (auto& done : {thrower, after}) {
                 platform::TweenParams params;
                 params.properties = {{"x", 10}};
                 params.time = 50;
                 params.onComplete = [done, target] { done(); };  // keeps the target alive
                 tweens.to(target, params);
             }
         },
         "ERROR in a tween's onComplete: ERROR : Remote : answer - field missing"},
        {"network listener",
         [&server](TestApp& app, auto thrower, auto after) {
             auto& http = app.runtime().service<platform::HttpClient>();
             platform::HttpRequest request;
             // The query is part of the request but not of the expected report, which names the
             // address only up to /doc. A key passed in a query must not reach the printed line.
             request.url = server.url("/doc?key=secret");
             http.request(request, [thrower](const platform::HttpResponse&) { thrower(); });
             http.request(request, [after](const platform::HttpResponse&) { after(); });
         },
         "ERROR in a network listener (GET " + server.url("/doc") +
             "): ERROR : Remote : answer - field missing"},
        {"frame step",
         [](TestApp& app, auto thrower, auto after) {
             app.runtime().addFrameStep(platform::FramePhase::Draw, thrower);
             app.runtime().addFrameStep(platform::FramePhase::Draw, after);
         },
         "ERROR in a frame step (Draw): ERROR : Remote : answer - field missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new application per case keeps the errors and printed lines of one kind out of the
        // next.
        TestApp app;
        app.expectCallbackErrors();
        int thrown = 0;
        int after = 0;
        int framesLater = 0;
        c.arrange(
            app,
            [&] {
                // Throws on the first call only. The enterFrame listener and the frame step are
                // called again on later frames, and a second throw would add a line to the single
                // one expected.
                if (thrown++ == 0) throw kFailure;
            },
            [&] { ++after; });
        // Both ran, in whichever order their kind runs them.
        ASSERT_TRUE(app.runUntil([&] { return thrown > 0 && after > 0; }, 120));
        // The loop goes on after the error.
        app.runtime().addFrameStep(platform::FramePhase::Input, [&] { ++framesLater; });
        // The counting step was added after the error, so what it counts in these 100 ms can only
        // be later frames.
        app.advance(100);
        EXPECT_GT(framesLater, 0);
        EXPECT_EQ(app.callbackErrors(), std::vector<std::string>{c.line});
        EXPECT_TRUE(app.printedLine(c.line));
    }
}

TEST(CallbackGuard, AnErrorThatIsNoExceptionObjectIsCaughtToo) {
    TestApp app;
    app.expectCallbackErrors();
    // An int carries no message, so the report puts a fixed text after the place.
    app.runtime().timers().performWithDelay(1, listener([] { throw 42; }));
    app.advance(50);
    EXPECT_EQ(app.callbackErrors(),
              std::vector<std::string>{"ERROR in a timer listener: an error that is no exception"});
}

TEST(CallbackGuard, UnderTheTestApplicationAnUnexpectedErrorFailsTheTest) {
    // The application is built and destroyed inside the statement, so the failure is caught
    // whether it is raised at the throw or at teardown. The macro passes only for exactly one
    // non-fatal failure whose text contains the given line.
    EXPECT_NONFATAL_FAILURE(
        {
            TestApp app;
            app.runtime().timers().performWithDelay(
                1, listener([] { throw std::runtime_error("credits currentValue not found"); }));
            app.advance(50);
        },
        "ERROR in a timer listener: credits currentValue not found");
}
