/*
 * Sends requests through the app's HttpClient service, mostly to a loopback server, and checks
 * what each listener is given. A request returns before its listener is called; the answer is
 * delivered on a later frame, so the tests run frames before they look at an Outcome. Two kinds of
 * failure are kept apart: a complete answer with a status outside 2xx sets isError alone, while a
 * request that got no complete answer sets transportFailed as well. A download replaces its target
 * file on success and leaves the old contents otherwise.
 */
#include "platform/net/HttpClient.hpp"

#include <gtest/gtest.h>

#include "platform/files/Files.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using testing_support::LoopbackServer;

namespace {

// response stays empty until the listener has been called; calls shows a listener that was called
// twice or not at all.
struct Outcome {
    std::optional<HttpResponse> response;
    int calls = 0;
};

// The listener holds a reference, so the Outcome must stay alive as long as the request can still
// be answered. The response itself is copied and can be read afterwards.
HttpClient::Listener into(Outcome& outcome) {
    return [&outcome](const HttpResponse& r) {
        outcome.response = r;
        ++outcome.calls;
    };
}

}  // namespace

TEST(HttpClient, SendsMethodHeadersAndBodyAndDeliversTheAnswerOnALaterFrame) {
    testing_support::TestApp app;
    LoopbackServer server;
    server.answer("/echo", {200, "pong"});
    auto& http = app.runtime().service<HttpClient>();
    Outcome outcome;
    HttpRequest request;
    request.method = "PUT";
    request.url = server.url("/echo");
    request.headers = {{"Authorization", "Basic abc"}};
    request.body = "payload";
    http.request(request, into(outcome));
    EXPECT_EQ(outcome.calls, 0);  // never inside the call that started it

    // An ASSERT, since the lines after it dereference the response, which is empty if no answer
    // came.
    ASSERT_TRUE(app.runUntil([&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.response->isError);
    EXPECT_EQ(outcome.response->status, 200);
    EXPECT_EQ(outcome.response->body, "pong");
    EXPECT_EQ(outcome.response->headers.at("content-type"), "text/plain");
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "PUT");
    EXPECT_EQ(received[0].headers.at("Authorization"), "Basic abc");
    EXPECT_EQ(received[0].body, "payload");
    // Keeps the app going after the answer, so that a second delivery of it would be counted.
    app.advance(1000);
    EXPECT_EQ(outcome.calls, 1);
}

TEST(HttpClient, AnswersOutside2xxAndUnreachableServersAreFailures) {
    struct Case {
        const char* name;
        int status;
        bool reachable;
    };
    const Case cases[] = {{"not found", 404, true},
                          {"server error", 500, true},
                          {"no content", 204, true},
                          {"nobody listening", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestApp app;
        auto server = std::make_unique<LoopbackServer>();
        server->answer("/x", {c.status, "body"});
        // Asked for while the server still exists, because the address must name the port that is
        // closed in the last case.
        const std::string url = server->url("/x");
        if (!c.reachable) server.reset();  // the port is closed now
        Outcome outcome;
        app.runtime().service<HttpClient>().request({"GET", url, {}, {}, 30000, {}}, into(outcome));
        ASSERT_TRUE(app.runUntil([&] { return outcome.calls > 0; }));
        // 204 has to count as a success, while 404 and 500 are errors that keep their own status.
        // The server that is gone gives status 0 and a transport failure.
        const bool success = c.status >= 200 && c.status < 300 && c.reachable;
        EXPECT_EQ(outcome.response->isError, !success);
        EXPECT_EQ(outcome.response->status, c.reachable ? c.status : 0);
        EXPECT_EQ(outcome.response->errorMessage.empty(), success);
        // An answer is an answer, whatever its status.
        EXPECT_EQ(outcome.response->transportFailed, !c.reachable);
    }
}

TEST(HttpClient, ARequestWithoutAnswerTimesOutOnTheRuntimeClock) {
    testing_support::TestApp app;
    LoopbackServer server;
    // The path is held before the request goes out, so the answer prepared for it cannot arrive
    // ahead of the timeout.
    server.hold("/slow");
    server.answer("/slow", {200, "late"});
    Outcome outcome;
    HttpRequest request;
    request.url = server.url("/slow");
    request.timeoutMs = 2000;
    app.runtime().service<HttpClient>().request(request, into(outcome));
    // 1900 ms is still short of the limit of 2000; the 200 added next make 2100 and pass it.
    app.advance(1900);
    EXPECT_EQ(outcome.calls, 0);
    app.advance(200);
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.response->isError);
    EXPECT_EQ(outcome.response->errorMessage, "timed out");
    EXPECT_TRUE(outcome.response->transportFailed);
    // A request that timed out is also forgotten, so the held answer has no listener left to
    // reach.
    EXPECT_EQ(app.runtime().service<HttpClient>().pendingCount(), 0u);
}

TEST(HttpClient, DownloadsReplaceTheFileOnlyOnSuccess) {
    testing_support::TestApp app;
    LoopbackServer server;
    server.answer("/file", {200, "downloaded"});
    server.answer("/gone", {410, "gone"});
    const auto target = app.temporaryDirectory() / "out.txt";
    // writeText returns an error that tests as false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(platform::Files::writeText(target, "old"));
    auto& http = app.runtime().service<HttpClient>();

    Outcome failed;
    http.request({"GET", server.url("/gone"), {}, {}, 30000, target}, into(failed));
    ASSERT_TRUE(app.runUntil([&] { return failed.calls > 0; }));
    EXPECT_TRUE(failed.response->isError);
    // The 410 answer had a body of its own, "gone", which must not end up in the file.
    EXPECT_EQ(platform::Files::readText(target), "old");

    Outcome done;
    http.request({"GET", server.url("/file"), {}, {}, 30000, target}, into(done));
    ASSERT_TRUE(app.runUntil([&] { return done.calls > 0; }));
    EXPECT_FALSE(done.response->isError);
    EXPECT_EQ(done.response->file, target);
    // The contents went to the target, so the response names the file and leaves its body empty.
    EXPECT_TRUE(done.response->body.empty());
    EXPECT_EQ(platform::Files::readText(target), "downloaded");
}

TEST(HttpClient, CancelledRequestsAreNeverAnsweredAndListenersMayStartMore) {
    testing_support::TestApp app;
    LoopbackServer server;
    server.answer("/a", {200, "a"});
    server.answer("/b", {200, "b"});
    auto& http = app.runtime().service<HttpClient>();
    Outcome cancelled;
    const auto id = http.request({"GET", server.url("/a"), {}, {}, 30000, {}}, into(cancelled));
    // Cancelled before any frame has run. The test then waits for two further requests, one after
    // the other, which gives a wrongly delivered answer time to show.
    http.cancel(id);
    Outcome second;
    Outcome first;
    // The second request is started from inside the first one's listener, so the client must cope
    // with a new request while it is still delivering an answer.
    http.request({"GET", server.url("/a"), {}, {}, 30000, {}}, [&](const HttpResponse& r) {
        into(first)(r);
        http.request({"GET", server.url("/b"), {}, {}, 30000, {}}, into(second));
    });
    ASSERT_TRUE(app.runUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(first.response->body, "a");
    EXPECT_EQ(second.response->body, "b");
    EXPECT_EQ(cancelled.calls, 0);
}

TEST(HttpClient, OnlyHttpAndHttpsAreSpoken) {
    testing_support::TestApp app;
    Outcome outcome;
    // The file exists and has contents, so a failure must come from the scheme and not from a
    // missing file, and "secret" must not appear in the body.
    const auto secret = app.documentsDirectory() / "secret.txt";
    ASSERT_FALSE(platform::Files::writeText(secret, "secret"));
    app.runtime().service<HttpClient>().request(
        {"GET", "file://" + secret.string(), {}, {}, 30000, {}}, into(outcome));
    ASSERT_TRUE(app.runUntil([&] { return outcome.calls > 0; }));
    EXPECT_TRUE(outcome.response->isError);
    EXPECT_EQ(outcome.response->body, "");
}

// The studio's unset hosts default to names under ".invalid": nobody is asked, not even a name
// server, and the request fails on the next frame, never inside the call.
TEST(HttpClient, HostsUnderInvalidFailOnTheNextFrameWithoutAnyLookup) {
    testing_support::TestApp app;
    auto& http = app.runtime().service<HttpClient>();
    // The host has to be recognised with a path behind it, in capitals with a trailing dot, and in
    // mixed case with a port and a query.
    const char* urls[] = {"https://links.zorvane.invalid/zorvane-register", "http://INVALID./x",
                          "https://a.b.Invalid:8443/p?q=1"};
    for (const char* url : urls) {
        Outcome outcome;
        http.request({"GET", url, {}, {}, 30000, {}}, into(outcome));
        EXPECT_EQ(outcome.calls, 0) << url;
        // Exactly one frame, not runUntil: the failure must be ready by then, without waiting for
        // an answer from the network.
        app.stepFrame();
        ASSERT_EQ(outcome.calls, 1) << url;
        EXPECT_TRUE(outcome.response->isError) << url;
        EXPECT_EQ(outcome.response->status, 0) << url;
        EXPECT_TRUE(outcome.response->transportFailed) << url;
        EXPECT_TRUE(outcome.response->hostUnset) << url;
        EXPECT_FALSE(HttpClient::hostIsSet(url)) << url;
    }
    // Only the name is examined here; no request is sent to this host.
    EXPECT_TRUE(HttpClient::hostIsSet("https://links.example.org/zorvane-register"));
}

TEST(HttpClient, AnAnswerLargerThanItsLimitIsBrokenOffAsATransportFailure) {
    constexpr std::size_t kMiB = 1024 * 1024;
    // Larger than the default limit for a body in memory but within the one for downloads, as the
    // rows without a limit of their own show.
    const std::string twoMiB(2 * kMiB, 'a');
    struct Case {
        const char* what;
        LoopbackServer::Reply reply;
        // Left empty, the client's default applies, which differs between a body in memory and a
        // download.
        std::optional<std::size_t> limit;
        bool download;
        bool fits;
    };
    // The endless replies never finish by themselves, so only the limit can end them. The limit
    // itself still fits: 1000 bytes pass a limit of 1000 and 1001 do not.
    const Case cases[] = {
        {"an endless body in memory", {200, "endless ", "text/plain", true}, {}, false, false},
        {"an endless download", {200, "endless ", "text/plain", true}, {}, true, false},
        {"two MiB announced in memory", {200, twoMiB}, {}, false, false},
        {"two MiB allowed by the request", {200, twoMiB}, 4 * kMiB, false, true},
        {"two MiB downloaded", {200, twoMiB}, {}, true, true},
        {"exactly the limit", {200, std::string(1000, 'b')}, 1000, false, true},
        {"one byte beyond", {200, std::string(1001, 'b')}, 1000, false, false},
        {"an endless error page", {500, "oops ", "text/plain", true}, 1000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestApp app;
        LoopbackServer server;
        server.answer("/big", c.reply);
        const auto target = app.temporaryDirectory() / "big.bin";
        // Written in every row, so each failure can be checked for having left the file as it was,
        // download or not.
        ASSERT_FALSE(platform::Files::writeText(target, "old"));
        HttpRequest request;
        request.url = server.url("/big");
        request.maxBodyBytes = c.limit;
        if (c.download) request.downloadTo = target;
        Outcome outcome;
        app.runtime().service<HttpClient>().request(request, into(outcome));
        ASSERT_TRUE(app.runUntil([&] { return outcome.calls > 0; }, 3000));
        const auto& response = *outcome.response;
        // This holds for the endless 500 page too: its answer was never completed, so it is a
        // transport failure and not merely an error status.
        EXPECT_EQ(response.transportFailed, !c.fits);
        EXPECT_EQ(response.isError, !c.fits);
        if (c.fits) {
            const auto& body = c.download ? *platform::Files::readText(target) : response.body;
            EXPECT_EQ(body, c.reply.body);
            continue;
        }
        // Works out the limit that was in force, the request's own or the default for its kind,
        // because the error message has to state it in bytes.
        const std::size_t limit = c.limit.value_or(c.download ? HttpRequest::kMaxDownloadBytes
                                                              : HttpRequest::kMaxBodyBytes);
        EXPECT_NE(response.errorMessage.find("larger than " + std::to_string(limit)),
                  std::string::npos)
            << response.errorMessage;
        // The part that arrived before the break is dropped: it appears neither in the body nor in
        // the target file.
        EXPECT_TRUE(response.body.empty());
        EXPECT_EQ(platform::Files::readText(target), "old");
    }
}
