/*
 * Exercises GVFB against a recording social network, which logs calls and answers when a test
 * tells it to, and a loopback HTTP server that receives score and achievement posts. Operations
 * wait behind a login and then run one at a time, so tests alternate between starting an operation
 * and answering it with answerSession, answerRequest or answerError. Results are read from the
 * logged calls, the kept callback values, the alerts shown and the stored login flag. The fixture
 * installs the services and the configuration before a test first requires the module.
 */
#include "gvkit/GVFB.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SocialNetwork.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using platform::SocialNetwork;
using Phase = platform::SocialNetwork::Event::Phase;
using Type = platform::SocialNetwork::Event::Type;

namespace {

// The bar has to arrive percent-encoded: the posted bodies below carry it as %7C.
constexpr const char* kToken = "4242|app-secret-token";

struct FBFixture : ::testing::Test {
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    // Shared between the fixture and the runtime, so the object the module talks to is the one the
    // tests inspect and answer through.
    std::shared_ptr<platform::RecordingSocialNetwork> social =
        std::make_shared<platform::RecordingSocialNetwork>();
    std::vector<Value> results;

    FBFixture() {
        app.runtime().setService<SocialNetwork>(social);
        // Points the graph host at the loopback server, so that direct posts end up in
        // server.received().
        app.runtime().setService<platform::ServiceSettings>(
            std::make_shared<platform::ServiceSettings>(
                platform::ServiceSettings::fixedEnvironment(
                    {{"ZORVANE_SOCIAL_GRAPH_HOST", "http://" + server.host()}}),
                std::nullopt));
        gv::setGlobal("configGVFB", Table::of({{"appId", "4242"}, {"appToken", kToken}}));
    }
    // Requires the module on demand, which lets a test change configGVFB first. Tests rely on
    // repeated calls giving the same instance, since loggedIn() logs in through a call of its own.
    std::shared_ptr<gv::GVFB> fb() { return platform::requireAs<gv::GVFB>("gvkit.GVFB"); }
    // Appends each value it hears, so the size of results also counts how often callbacks ran.
    gv::GVFB::Callback keep() {
        return [this](const Value& result) { results.push_back(result); };
    }
    // Lists the kinds of all logged calls in order, logins included, whereas requestPaths() looks
    // at requests alone.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& call : social->calls()) out.push_back(call.kind);
        return out;
    }
    std::vector<std::string> requestPaths() const {
        std::vector<std::string> out;
        for (const auto& call : social->callsOf("request")) out.push_back(call.path);
        return out;
    }
    std::vector<std::string> alertTexts() {
        std::vector<std::string> out;
        for (const auto& shown : app.alerts().shown()) {
            out.push_back(shown.alert.title + ": " + shown.alert.message);
        }
        return out;
    }
    // Reads through the settings module, so a check covers what was stored and not just what GVFB
    // holds in memory.
    Value stored(const char* key) {
        return platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile")->read(key);
    }
    // Starts a login and answers it at once; operations after this go straight out as requests.
    // The login stays in the log, so kinds() begins with it.
    void loggedIn() {
        fb()->login();
        social->answerSession(Phase::Login);
    }
    // Runs frames until the direct posts have been answered.
    void awaitPosts() {
        // Direct posts bypass the recording network and need frames to complete. A failed
        // ASSERT_TRUE here leaves this helper only, not the test that called it.
        auto& http = app.runtime().service<platform::HttpClient>();
        ASSERT_TRUE(app.runUntil([&] { return http.pendingCount() == 0; }));
    }
};

// Wraps a JSON list as one page of an answer. With a next link the body ends in "paging": {"next":
// ...}; without one, paging is left out, which marks the last page.
std::string page(const std::string& data, const std::string& next = "") {
    std::string body = R"({"data": )" + data;
    if (!next.empty()) body += R"(, "paging": {"next": ")" + next + R"("})";
    return body + "}";
}

// Tables count from 1, hence the loop bounds. A value that is no table gives an empty list, and an
// entry without an id shows up as "?".
std::vector<std::string> idsOf(const Value& list) {
    std::vector<std::string> ids;
    const auto table = list.toTable();
    for (std::size_t i = 1; table && i <= table->length(); ++i) {
        ids.push_back(table->table(i)->stringOr("id", "?"));
    }
    return ids;
}

}  // namespace

TEST_F(FBFixture, PostsWhileLoggedOutWaitForOneLoginAndRunInOrder) {
    const auto module = fb();
    // Kept in a variable because the parameters of the first request are compared with it further
    // down.
    auto first = Table::of({{"name", "first"}});
    module->postToWall(first);
    module->postToWall(Table::of({{"name", "second"}}));
    module->postToWall(Table::of({{"name", "third"}}), {}, "friend 7");
    // Three posts are waiting but one login went out. This is an ASSERT because the next line
    // indexes the first call.
    ASSERT_EQ(kinds(), std::vector<std::string>{"login"});
    const auto login = social->calls()[0];
    EXPECT_EQ(login.appId, "4242");
    EXPECT_EQ(login.permissions, gv::GVFB::defaultPermissions());
    EXPECT_FALSE(module->didLogin());

    social->answerSession(Phase::Login);
    EXPECT_TRUE(module->didLogin());
    EXPECT_EQ(stored("kGVFBDidLogin"), Value(true));
    // One operation at a time: the next request leaves only when the last one was answered.
    for (int answered = 1; answered <= 3; ++answered) {
        // The login's answer released the first request, so one is out before any request is
        // answered; after the first answer there are two, after the second three.
        ASSERT_EQ(social->callsOf("request").size(), static_cast<std::size_t>(answered));
        social->answerRequest(R"({"id": "post"})");
    }
    // Posts without a user go to "me". The given "friend 7" becomes one path segment with its
    // space encoded as %20.
    EXPECT_EQ(requestPaths(), (std::vector<std::string>{"me/feed", "me/feed", "friend%207/feed"}));
    const auto posted = social->callsOf("request")[0];
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(posted.params, first);
    // None of the three posts had a callback of its own, the empty one of the third included, so
    // the default one showed an alert for each.
    EXPECT_EQ(alertTexts(), std::vector<std::string>(3, "Share on Facebook: Message posted!"));
    EXPECT_EQ(app.alerts().shown()[0].alert.buttons, std::vector<std::string>{"Ok"});
}

TEST_F(FBFixture, ACancelledLoginDropsWhatWaitedWithoutAWord) {
    const auto module = fb();
    module->postToWall(Table::make(), keep());
    social->answerSession(Phase::LoginCancelled);
    EXPECT_EQ(stored("kGVFBDidLogin"), Value(false));
    EXPECT_FALSE(module->isLoggedIn());
    EXPECT_TRUE(social->callsOf("request").empty());
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(app.alerts().shown().empty());
    // Nothing is left waiting: the next operation logs in again.
    module->getPlatformInfo();
    // The second login also shows that the cancelled one did not leave the module believing it was
    // logged in.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"login", "login"}));
}

TEST_F(FBFixture, APagedListIsFollowedToItsEndIntoOneResult) {
    const auto module = fb();
    loggedIn();
    module->getUserFriends(keep());
    social->answerRequest(
        page(R"([{"id": "a"}, {"id": "b"}])", gv::GVFB::graphBase() + "me/friends?after=XYZ"));
    // The first page alone must not trigger the callback, because a further page is still to come.
    EXPECT_TRUE(results.empty());
    social->answerRequest(page(R"([{"id": "c"}])"));
    EXPECT_EQ(requestPaths(), (std::vector<std::string>{"me/friends", "me/friends?after=XYZ"}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(idsOf(results[0]), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(FBFixture, ANextLinkOutsideTheGraphInterfaceIsNotFollowed) {
    const auto module = fb();
    loggedIn();
    module->getUserFriends(keep());
    // The address does not start with graphBase(), so paging ends here and the callback still gets
    // the entries gathered so far.
    social->answerRequest(page(R"([{"id": "a"}])", "https://elsewhere.example.org/me/friends"));
    EXPECT_EQ(requestPaths().size(), 1u);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(idsOf(results[0]), std::vector<std::string>{"a"});
}

TEST_F(FBFixture, FriendsWithTheAppAreThoseWithInstalledTrue) {
    const auto module = fb();
    loggedIn();
    module->getUserFriendsWithApp(keep());
    EXPECT_EQ(requestPaths(), std::vector<std::string>{"me/friends?fields=name,installed"});
    // An entry without the field counts like one with false: b and c drop out, a and d stay.
    social->answerRequest(page(
        R"([{"id": "a", "installed": true}, {"id": "b"}, {"id": "c", "installed": false},
            {"id": "d", "installed": true}])"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(idsOf(results[0]), (std::vector<std::string>{"a", "d"}));
}

TEST_F(FBFixture, ResultsPassedToCallbacks) {
    const auto module = fb();
    // A login hears whatever the previous operation left: nothing before the first.
    module->login(keep());
    social->answerSession(Phase::Login);
    // The slash inside the id is encoded as %2F, as checked below, so that it cannot split the id
    // into two path segments.
    module->likeObject("12/34", keep());
    social->answerRequest(R"({"success": true})");
    module->login(keep());
    social->answerSession(Phase::Login);

    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].isNil());
    // A like has no result handler: its fresh result stays an empty list.
    ASSERT_TRUE(results[1].isTable());
    EXPECT_TRUE(results[1].asTable()->empty());
    // The second login hands over what the like before it left behind, just as the first login
    // handed over nil.
    EXPECT_EQ(results[2], results[1]);
    EXPECT_EQ(requestPaths(), std::vector<std::string>{"12%2F34/likes"});
    EXPECT_EQ(social->callsOf("request")[0].method, "POST");
}

TEST_F(FBFixture, LogoutWhileLoggedOutLogsInFirst) {
    const auto module = fb();
    module->logout(keep());
    EXPECT_EQ(kinds(), std::vector<std::string>{"login"});
    social->answerSession(Phase::Login);
    // The logout was queued behind the login it needed and went out as soon as that was answered.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"login", "logout"}));
    social->answerSession(Phase::Logout);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(module->isLoggedIn());
    EXPECT_EQ(stored("kGVFBDidLogin"), Value(false));
}

TEST_F(FBFixture, AnErrorTellsTheWaitingCallbacksAndLeavesTheQueueFree) {
    const auto module = fb();
    loggedIn();
    // getUserInfo goes out at once; the friends list and the post wait behind it when the error
    // arrives.
    module->getUserInfo(keep());
    module->getUserFriends(keep());
    module->postToWall(Table::make());
    social->answerError(Type::Request, "The session has expired.");

    EXPECT_EQ(alertTexts(), std::vector<std::string>{"FB-Error: The session has expired."});
    // The two waiting operations hear the event; the one in flight ends without its callback,
    // and the default callback of the post says nothing about an error.
    ASSERT_EQ(results.size(), 1u);
    const auto event = results[0].asTable();
    EXPECT_EQ(event->get("isError"), Value(true));
    EXPECT_EQ(event->get("response"), Value("The session has expired."));
    EXPECT_EQ(event->get("type"), Value("request"));
    EXPECT_EQ(app.alerts().shown().size(), 1u);
    // The waiting operations were dropped, not sent: the one request is still that of getUserInfo.
    EXPECT_EQ(requestPaths().size(), 1u);

    // Going out immediately shows that nothing is blocking the queue. Called without arguments,
    // the dialog is "stream.publish".
    module->showDialog();
    EXPECT_EQ(kinds().back(), "dialog");
    EXPECT_EQ(social->callsOf("dialog")[0].path, "stream.publish");
}

TEST_F(FBFixture, AnAnswerCarryingAnErrorIsNoSuccess) {
    const auto module = fb();
    loggedIn();
    module->postToWall(Table::make());
    // The answer arrives as a normal request answer, so the module has to look into the body to
    // find the error. A single alert means "Message posted!" was not shown as well.
    social->answerRequest(R"({"error": {"message": "Duplicate status message", "code": 506}})");
    ASSERT_EQ(app.alerts().shown().size(), 1u);
    EXPECT_EQ(app.alerts().shown()[0].alert.title, "FB-Error");
}

TEST_F(FBFixture, AnEventWithNothingInFlightIsIgnored) {
    fb();
    loggedIn();
    // The login has been answered, so no operation is left to which this answer or the error after
    // it could belong.
    social->answerRequest(R"({"id": "late"})");
    social->answerError(Type::Request, "late");
    EXPECT_TRUE(app.alerts().shown().empty());
}

TEST_F(FBFixture, TheUserInfoAnswerNamesTheUserWhoseScoreIsPosted) {
    server.answer("/777/scores", {200, "true"});
    const auto module = fb();
    loggedIn();
    module->getUserInfo(keep(), "friend 7");
    EXPECT_EQ(requestPaths(), std::vector<std::string>{"friend%207"});
    social->answerRequest(R"({"id": "777", "name": "Friend"})");
    // The user is named by the id in the answer, not by the "friend 7" that was asked for.
    EXPECT_EQ(module->currentUserId(), "777");

    bool called = false;
    module->setScore(120, [&] { called = true; });
    awaitPosts();
    ASSERT_EQ(server.received().size(), 1u);
    const auto post = server.received()[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/777/scores?score=120");
    // The token travels in the body, never in the address.
    EXPECT_EQ(post.body, "access_token=4242%7Capp-secret-token");
    EXPECT_TRUE(called);
    // Covers the log as well: no printed line may contain the raw token.
    for (const auto& line : app.printed()) EXPECT_EQ(line.find(kToken), std::string::npos);
}

TEST_F(FBFixture, AScoreForAnUnknownUserAsksWhoTheUserIsFirst) {
    server.answer("/555/scores", {200, "true"});
    const auto module = fb();
    bool called = false;
    // With neither a session nor a user id, one call sets off a chain: login, a request for "me",
    // then the post to /555/scores. The callback comes at the end.
    module->setScore(9, [&] { called = true; });
    EXPECT_EQ(kinds(), std::vector<std::string>{"login"});
    social->answerSession(Phase::Login);
    EXPECT_EQ(requestPaths(), std::vector<std::string>{"me"});
    social->answerRequest(R"({"id": "555"})");
    awaitPosts();
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].target, "/555/scores?score=9");
    EXPECT_TRUE(called);
}

TEST_F(FBFixture, AnAchievementIsCompleteOnlyWhenTheNetworkSaysSo) {
    struct Case {
        const char* what;
        // An empty reply means that the post gets no answer at all, as opposed to an answer with
        // an error status.
        std::optional<testing_support::LoopbackServer::Reply> reply;
        bool complete;
    };
    // The status alone does not decide: a 400 counts as complete with code 3501 and as incomplete
    // with code 100.
    const Case cases[] = {
        {"granted", testing_support::LoopbackServer::Reply{200, R"({"success": true})"}, true},
        {"already granted",
         testing_support::LoopbackServer::Reply{400, R"({"error": {"code": 3501}})"}, true},
        {"another error",
         testing_support::LoopbackServer::Reply{400, R"({"error": {"code": 100}})"}, false},
        {"an error status with no body", testing_support::LoopbackServer::Reply{500, ""}, false},
        {"no answer", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        // For the case without a reply the server still holds a success, so a post that reached it
        // by mistake would count as complete and fail the check.
        server.answer("/777/achievements", c.reply.value_or(testing_support::LoopbackServer::Reply{
                                               200, R"({"success": true})"}));
        if (!c.reply) {
            // Moves the graph host to a port where no answer is expected. The setting stays in
            // force, so this case has to be the last.
            app.runtime().setService<platform::ServiceSettings>(
                std::make_shared<platform::ServiceSettings>(
                    platform::ServiceSettings::fixedEnvironment(
                        {{"ZORVANE_SOCIAL_GRAPH_HOST", "http://127.0.0.1:9"}}),
                    std::nullopt));
        }
        const auto module = fb();
        // The module keeps its user id from one case to the next, so logging in and asking for the
        // user happen in the first round. The empty callback keeps results free for the
        // achievement.
        if (module->currentUserId().empty()) {
            loggedIn();
            module->getUserInfo({});
            social->answerRequest(R"({"id": "777"})");
        }
        module->completeAchievement("http://game.example.org/ach?id=1&x=2", keep());
        awaitPosts();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].asTable()->get("didComplete"), Value(c.complete));
    }
    const auto post = server.received().at(0);
    // The achievement's address is encoded as a whole; otherwise its own & would start a second
    // parameter of the request.
    EXPECT_EQ(post.target,
              "/777/achievements?achievement=http%3A%2F%2Fgame.example.org%2Fach%3Fid%3D1%26x%3D2");
    EXPECT_EQ(post.body, "access_token=4242%7Capp-secret-token");
}

TEST_F(FBFixture, WithoutAnApplicationTokenNothingIsPostedAndNoOneWaits) {
    // Replaces the fixture's configuration before the module is first required, this time without
    // appToken.
    gv::setGlobal("configGVFB", Table::of({{"appId", "4242"}}));
    const auto module = fb();
    loggedIn();
    module->getUserInfo({});
    social->answerRequest(R"({"id": "777"})");
    module->completeAchievement("http://game.example.org/ach", keep());
    bool scored = false;
    module->setScore(5, [&] { scored = true; });
    // No frames are run before these checks, so both callbacks must have been called during the
    // calls themselves.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].asTable()->get("didComplete"), Value(false));
    EXPECT_TRUE(scored);
    EXPECT_TRUE(app.printedContaining("WARNING : GVFB : postToGraph - no appToken"));
    EXPECT_TRUE(server.received().empty());
}

TEST(GVFB, OnTheDesktopNothingIsPostedAndNothingWaits) {
    // Uses a bare TestApp instead of the fixture: no recording network is installed and no
    // configuration is set.
    testing_support::TestApp app;
    auto module = platform::requireAs<gv::GVFB>("gvkit.GVFB");
    // The game defines no configuration of its own here: an empty one stands in.
    EXPECT_NE(gv::globalTable("configGVFB"), nullptr);
    module->postToWall(Table::of({{"name", "share"}}));
    app.advance(100);
    EXPECT_FALSE(module->isLoggedIn());
    EXPECT_FALSE(module->didLogin());
    EXPECT_TRUE(app.alerts().shown().empty());
    // The queue is free again.
    module->getPlatformInfo();
    // Gives the second operation time to run as well; neither of them may end in a logged-in
    // state.
    app.advance(100);
    EXPECT_FALSE(module->isLoggedIn());
}
