/*
 * Opens the game-over scene with the results of a round and checks what it shows, plays, logs,
 * stores and asks for, and where its buttons lead. Most results follow from the numbers handed
 * over and from the play count in the settings, so many tests are tables of cases on both sides of
 * a limit, with a fresh world for each case. A stored play count has to be written before the
 * scene opens, because opening counts the visit. Tests of a button first clear the records or note
 * the number of events, to see that tap alone.
 */
#include "Screens/ScreenGameOver/ScreenGameOver.hpp"

#include <gtest/gtest.h>

#include "GameOverFixture.hpp"

using gv::Value;
using menu_testing::GameOverWorld;
using namespace menu_testing::names;

namespace {

// The analytics events logged from the `from`-th on, with their one parameter when they have
// one: "EndGame earnedCoins=19".
std::vector<std::string> eventsFrom(GameOverWorld& w, std::size_t from) {
    // Callers note the number of events before an action and pass it as `from`, which keeps the
    // events of the setup out of the comparison.
    std::vector<std::string> out;
    const auto& events = w.app.analytics().events();
    for (std::size_t i = from; i < events.size(); ++i) {
        std::string line = events[i].name;
        if (events[i].parameters) {
            for (const auto& [key, value] : events[i].parameters->entries()) {
                line += " " + key.describe() + "=" + value.describe();
            }
        }
        out.push_back(line);
    }
    return out;
}

// The description of every post sent to the social network so far.
std::vector<std::string> postedDescriptions(GameOverWorld& w) {
    std::vector<std::string> out;
    for (const auto& call : w.social->callsOf("request")) {
        // A post without parameters or description gives "?", so it shows up as a mismatch instead
        // of being left out.
        out.push_back(call.params ? call.params->stringOr("description", "?") : "?");
    }
    return out;
}

}  // namespace

TEST(ScreenGameOver, TheHeadlineFollowsTheScore) {
    struct Case {
        double score;
        const char* headline;
    };
    // The bands are 0, 1 to 14, 15 to 29, and 30 and above, each tested at its edges. The best of
    // 500 lies above every score, so no case is also a new best.
    const Case cases[] = {
        {0, "Get back out there!"}, {1, "Good job, officer"},   {14, "Good job, officer"},
        {15, "Great job, officer"}, {29, "Great job, officer"}, {30, "Impressive!"},
        {412, "Impressive!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        GameOverWorld w;
        w.open(c.score, 500, 0);
        const auto& headline = w.scene()->scorePanel()->headlineText();
        EXPECT_EQ(headline.text->text(), c.headline);
        EXPECT_EQ(headline.shadow->text(), c.headline);
    }
}

TEST(ScreenGameOver, ThePanelShowsScoreBestAndCoinsEachOverItsBlackCopy) {
    GameOverWorld w;
    w.open(42, 57, 0);
    const auto panel = w.scene()->scorePanel();
    // Positions below are measured from the panel's own origin, which must lie at the centre of
    // the screen.
    const auto origin = panel->localToContent({0, 0});
    EXPECT_EQ(origin.x, gv::globals()->numberOr("centerX", -1));
    EXPECT_EQ(origin.y, gv::globals()->numberOr("centerY", -1));
    struct Case {
        const char* what;
        platform::TextPtr text;
        const char* shown;
        platform::Colour colour;
        double size;
        double x, y;  // the centre, or the left edge and the vertical centre when leftAligned
        bool leftAligned;
    };
    const auto& score = panel->scoreText();
    const auto& best = panel->bestText();
    const auto& headline = panel->headlineText();
    // This is -32. The score is pinned by its left edge because its width grows with the number of
    // digits.
    const double scoreLeft = -115 + 78 + 5;
    const platform::Colour black{0, 0, 0, 255};
    const Case cases[] = {
        {"score shadow", score.shadow, "42", black, 80, scoreLeft, -41, true},
        {"score", score.text, "42", {255, 255, 255, 255}, 80, scoreLeft, -45, true},
        {"best shadow", best.shadow, "Best:57", black, 30, -138, 36, false},
        {"best", best.text, "Best:57", {206, 206, 206, 255}, 30, -138, 32, false},
        {"coins", panel->coinsText(), "+ 0", black, 25, -148, 88, true},
        {"headline shadow", headline.shadow, "Impressive!", black, 30, 0, -130, false},
        {"headline", headline.text, "Impressive!", {255, 255, 255, 255}, 30, 0, -135, false},
    };
    // Child indexes count from 1, so 0 lies below the first one possible.
    std::size_t previous = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text->text(), c.shown);
        EXPECT_EQ(c.text->colour(), c.colour);
        EXPECT_EQ(c.text->font(), "cartonsix");
        EXPECT_EQ(c.text->fontSize(), c.size);
        const auto box = c.text->contentBounds();
        // Left-aligned texts are measured at their left edge, the others at their centre; both are
        // then independent of how wide the font draws the text.
        EXPECT_NEAR((c.leftAligned ? box.xMin : box.centre().x) - origin.x, c.x, 1e-9);
        EXPECT_NEAR(box.centre().y - origin.y, c.y, 1e-9);
        // Drawn in the order of the table: every black copy under its coloured copy.
        const auto index = panel->indexOf(*c.text);
        ASSERT_TRUE(index.has_value());
        EXPECT_GT(*index, previous);
        previous = *index;
    }
}

// The score stands left of the share button, whatever its length: a long one is drawn smaller
// from the same left edge, over its black copy.
TEST(ScreenGameOver, TheScoreNeverCoversTheShareButton) {
    // The lengths run from one digit to six. The left edge stays at -32 for each, so only the
    // scale can keep the right edge clear of the button.
    for (const double score : {8.0, 37.0, 112.0, 123456.0}) {
        SCOPED_TRACE(score);
        GameOverWorld w;
        w.open(score, score, 0);
        const auto& text = w.scene()->scorePanel()->scoreText();
        const auto box = text.text->contentBounds();
        const double origin = w.scene()->scorePanel()->localToContent({0, 0}).x;
        EXPECT_NEAR(box.xMin - origin, -115 + 78 + 5, 1e-9);
        EXPECT_LT(box.xMax, w.scene()->shareButton()->contentBounds().xMin);
        // The black copy must shrink with the white one, or it would stick out from behind it.
        EXPECT_EQ(text.shadow->xScale(), text.text->xScale());
        // Only a single digit is required to keep its full size; whether longer scores shrink is
        // left to the layout.
        if (score < 10) {
            EXPECT_EQ(text.text->xScale(), 1);
        }
    }
}

TEST(ScreenGameOver, AReachedOrBeatenBestIsCheered) {
    struct Case {
        double score, best;
        bool cheered;
    };
    // Equalling the best is enough, and 0 against a best of 0 counts too. One point below it does
    // not.
    for (const auto& c : {Case{0, 0, true}, Case{12, 12, true}, Case{11, 12, false}}) {
        SCOPED_TRACE(c.score);
        GameOverWorld w;
        w.open(c.score, c.best, 0);
        const auto sounds = w.sounds();
        // The flag compares as 1 or 0, so a cheered score must play the sound exactly once.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "kNewHighscoreSound"), c.cheered);
    }
}

TEST(ScreenGameOver, SomePlayCountsAskForARatingWhenEnoughCoinsWereEarned) {
    struct Case {
        double playsBefore, coins;
        bool asked;
    };
    // The visit itself is counted first: 4 plays before make this the 5th. The 5th, 12th, 20th,
    // 30th and 50th play ask, provided at least 3 coins were earned; the 6th and 51st do not, and
    // neither does the 5th with 2 coins.
    const Case cases[] = {
        {4, 3, true},  {4, 2, false}, {5, 3, false}, {11, 3, true},
        {19, 3, true}, {29, 3, true}, {49, 3, true}, {50, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playsBefore + 1 << " plays, " << c.coins << " coins");
        GameOverWorld w;
        w.settings()->write("totalPlay", c.playsBefore);
        w.open(10, 20, c.coins);
        const auto* alert = w.app.alerts().openAlert();
        // Stops the case on a mismatch; the alert is null in the cases that do not ask, so it is
        // read only when there is one.
        ASSERT_EQ(alert != nullptr, c.asked);
        if (alert) {
            EXPECT_EQ(alert->alert.title, "Rate Zorvane!");
            EXPECT_EQ(alert->alert.buttons.front(), "Let's do it!");
        }
    }
}

TEST(ScreenGameOver, TheCoinsAndThePlayCountAreLoggedByTheirBands) {
    struct Case {
        double coins;
        const char* coinsEvent;
        double playsBefore;
        const char* playsEvent;
    };
    // Below 20 the exact number is sent as a parameter; from 20 on the event name carries the
    // lower limit of a band. So 24 coins fall under 20+, the 25th play under 25+, and both 99
    // coins and the 99th play under 50+. The play count includes the current visit: 19 plays
    // before give the 20th and with it the first band.
    const Case cases[] = {
        {0, "EndGame earnedCoins=0", 0, "TotalPlay totalPlays=1"},
        {19, "EndGame earnedCoins=19", 18, "TotalPlay totalPlays=19"},
        {20, "EndGame - EarnedCoins = 20+", 19, "TotalPlay = 20+"},
        {24, "EndGame - EarnedCoins = 20+", 24, "TotalPlay = 25+"},
        {49, "EndGame - EarnedCoins = 45+", 44, "TotalPlay = 45+"},
        {99, "EndGame - EarnedCoins = 50+", 98, "TotalPlay = 50+"},
        {100, "EndGame - EarnedCoins = 100+", 99, "TotalPlay = 100+"},
        {350, "EndGame - EarnedCoins = 100+", 1000, "TotalPlay = 100+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coinsEvent);
        GameOverWorld w;
        w.settings()->write("totalPlay", c.playsBefore);
        const auto before = w.app.analytics().events().size();
        w.open(5, 5, c.coins);
        // The coins are logged before the plays, and opening the scene logs nothing else.
        EXPECT_EQ(eventsFrom(w, before), (std::vector<std::string>{c.coinsEvent, c.playsEvent}));
        EXPECT_EQ(w.storedPlays(), c.playsBefore + 1);
    }
}

TEST(ScreenGameOver, AStoredPlayCountThatIsNoNumberStartsAgain) {
    struct Case {
        Value stored;
        double counted;
    };
    // Text that reads as a number is still counted on, so "4" becomes 5. Other text, nil and a
    // table count as no plays, which makes this visit the first.
    for (const auto& c : {Case{Value("4"), 5}, Case{Value("many"), 1}, Case{Value(), 1},
                          Case{Value(gv::Table::make()), 1}}) {
        SCOPED_TRACE(c.stored.describe());
        GameOverWorld w;
        w.settings()->write("totalPlay", c.stored);
        w.open(5, 5, 0);
        EXPECT_EQ(w.storedPlays(), c.counted);
    }
}

TEST(ScreenGameOver, EveryVisitCountsOnePlay) {
    GameOverWorld w;
    w.open(5, 5, 0);
    w.driver.tapMenu();
    // Lets the fade to the home scene end before the game-over scene is opened again.
    w.app.advance(300);
    w.open(7, 7, 0);
    EXPECT_EQ(w.storedPlays(), 2);
    // The second visit has to show its own score, not the 7 points' predecessor left on the panel.
    EXPECT_EQ(w.scene()->scorePanel()->scoreText().text->text(), "7");
}

TEST(ScreenGameOver, MenuLeadsHomeWithAQuickCrossFade) {
    GameOverWorld w;
    w.open(5, 9, 1, true);
    w.clearRecords();
    w.driver.tapMenu();
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"buttonSound1"});
    // The manager names the home scene as current as soon as the change begins, so the length of
    // the fade is read from the journal instead: not finished 230 ms after the tap, finished at
    // 270 ms.
    EXPECT_EQ(w.current(), kHome);
    w.app.advance(230);
    EXPECT_EQ(std::count(w.journal.begin(), w.journal.end(), "home show did"), 0);
    w.app.advance(40);
    EXPECT_EQ(std::count(w.journal.begin(), w.journal.end(), "home show did"), 1);
}

TEST(ScreenGameOver, RetryBlocksEveryFurtherTouchWhileItFadesToANewRound) {
    GameOverWorld w;
    w.open(5, 9, 1, true);
    w.clearRecords();
    const auto before = w.app.analytics().events().size();
    w.driver.tapRetry();
    EXPECT_EQ(eventsFrom(w, before), std::vector<std::string>{"retry"});
    EXPECT_EQ(w.current(), kPlay);
    const auto blocker = w.scene()->retryBlocker();
    ASSERT_NE(blocker, nullptr);
    EXPECT_FALSE(blocker->isVisible());
    // The blocker is the last child of the view and as large as the screen, so it lies over every
    // button. It is invisible and must take touches all the same.
    EXPECT_EQ(w.scene()->view()->child(w.scene()->view()->numChildren()), blocker);
    EXPECT_EQ(blocker->contentBounds().width(), gv::globals()->numberOr("screenWidth", -1));
    EXPECT_EQ(blocker->contentBounds().height(), gv::globals()->numberOr("screenHeight", -1));
    // The fade blocks new touches; the blocker takes those it lets through.
    EXPECT_TRUE(blocker->dispatchEvent(
        gv::Table::of({{"name", "touch"}, {"phase", "began"}, {"x", 10}, {"y", 10}})));
    w.app.advance(240);
    // Tapped in the middle of the fade: a second button sound or a change to the home scene would
    // mean that the tap got through and that two scene changes compete.
    w.driver.tapMenu();
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"buttonSound1"});
    w.app.advance(300);
    EXPECT_EQ(w.current(), kPlay);
    EXPECT_EQ(std::count(w.journal.begin(), w.journal.end(), "play show did"), 1);
}

TEST(ScreenGameOver, EachSharePostsTheScoreShownThen) {
    GameOverWorld w;
    const auto record = gv::globalTable("configGVFB")->table("shareScore");
    const std::string configured = record->stringOr("description", "");
    // Guards the replacement below, which would throw if the placeholder were not found.
    ASSERT_NE(configured.find("%d"), std::string::npos);
    const auto expected = [&](const char* score) {
        std::string text = configured;
        // Replaces the two characters of the placeholder. The reference returned by `replace`
        // points to a local string, but the lambda's deduced return type makes a copy of it.
        return text.replace(text.find("%d"), 2, score);
    };
    w.open(12, 12, 0);
    const auto before = w.app.analytics().events().size();
    w.driver.tapShare();
    EXPECT_EQ(eventsFrom(w, before), std::vector<std::string>{"facebook-score"});
    EXPECT_EQ(w.sounds().back(), "buttonSound1");
    // The first post waits for the login.
    ASSERT_EQ(w.social->callsOf("login").size(), 1u);
    // The login lets the waiting post go out, and the answer completes it before the second visit
    // shares again.
    w.social->answerSession(platform::SocialNetwork::Event::Phase::Login);
    w.social->answerRequest(R"({"id": "1"})");
    w.driver.tapMenu();
    w.app.advance(300);
    w.open(30, 30, 0);
    w.driver.tapShare();
    EXPECT_EQ(postedDescriptions(w), (std::vector<std::string>{expected("12"), expected("30")}));
    // The configured text has to keep its placeholder. If the first share wrote its score into the
    // record, the second would post 12 again instead of 30.
    EXPECT_EQ(record->stringOr("description", ""), configured);
}

TEST(ScreenGameOver, TheInterstitialIsAskedForOnEntryAndDroppedOnLeaving) {
    GameOverWorld w;
    w.open(5, 9, 1, true);
    EXPECT_EQ(w.adCalls, std::vector<std::string>{"showInterstitialIfNoCredits ScreenGameOver"});
    w.adCalls.clear();
    w.driver.tapMenu();
    // Dropped at the tap itself, before any time passes, so an advertisement that arrives late
    // cannot cover the next scene.
    EXPECT_EQ(w.adCalls, std::vector<std::string>{"ignorePendingInterstitial"});
    // Without the ad facade nothing is asked for and nothing fails.
    w.app.advance(300);
    gv::setGlobal("GVAds", Value());
    w.adCalls.clear();
    w.open(5, 9, 1, true);
    // Leaves by the other button this time, so both ways out are covered, one with the facade and
    // one without.
    w.driver.tapRetry();
    w.app.advance(600);
    EXPECT_TRUE(w.adCalls.empty());
    EXPECT_EQ(w.current(), kPlay);
}

TEST(ScreenGameOver, TheBackKeyDoesNothingHere) {
    GameOverWorld w;
    w.open(5, 9, 1);
    // Clears what opening the scene recorded, so an empty journal means that the key caused no
    // scene change.
    w.clearRecords();
    w.app.key("down", "back");
    w.app.key("up", "back");
    // Waits long enough for a fade started by the key to show up in the journal.
    w.app.advance(600);
    EXPECT_EQ(w.current(), kGameOver);
    EXPECT_TRUE(w.sounds().empty());
    EXPECT_TRUE(w.journal.empty());
}
