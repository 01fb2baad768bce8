#include <gtest/gtest.h>

#include <string>

#include "Constants.hpp"
#include "MenuFixture.hpp"
#include "ScreenGame/RoundPlayer.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "Screens/ScreenGame/Hud.hpp"
#include "Screens/ScreenGame/ScreenGame.hpp"
#include "Screens/ScreenGameOver/ScreenGameOver.hpp"
#include "Screens/ScreenPregame/ItemCell.hpp"
#include "Screens/ScreenPregame/ScreenPregame.hpp"
#include "gvkit/GVCredits.hpp"

using gv::Value;
using menu_testing::MenuWorld;
using namespace menu_testing;

namespace {

constexpr int kMarkerPrice = 150;
constexpr int kMarkersPerPurchase = 3;

// A new player's whole journey, driven only by taps on what the screen shows.
struct Journey : MenuWorld {
    Journey() { app.runtime().random().seed(11); }

    std::string current() { return scenes().currentSceneName(); }
    static double credit(std::string_view name) { return zorvane::game::credit(name); }

    void tapAndSettle(const std::shared_ptr<platform::DisplayObject>& object, double ms = 600) {
        tap(object);
        app.advance(ms);
    }
    void tapScreen() {
        app.tap(gv::globals()->numberOr("centerX", 240), gv::globals()->numberOr("centerY", 160));
    }
    std::shared_ptr<zorvane::ScreenPregame> pregame() {
        return scene<zorvane::ScreenPregame>(kPregame);
    }
    std::shared_ptr<zorvane::ScreenGame> play() { return scene<zorvane::ScreenGame>(kPlay); }
    std::shared_ptr<zorvane::ScreenGameOver> gameOver() {
        return scene<zorvane::ScreenGameOver>(kGameOver);
    }

    // From the pre-game scene: plays one round to its end and waits on the game-over scene.
    // Returns the coins the round earned.
    int playRound(bool useMarker = false) {
        tapAndSettle(pregame()->playButton());
        EXPECT_EQ(current(), kPlay);
        backKeyChangesNothing();
        if (useMarker) {
            app.advance(1000);
            const auto marker = play()->hud()->markerButton();
            EXPECT_TRUE(marker) << "a held marker shows its button in the round";
            if (marker) tap(marker);
        }
        const double coinsBefore = credit(zorvane::kCreditCoins);
        round_testing::RoundPlayer player(app, [this] {
            const auto scene = play();
            return scene ? scene->game() : nullptr;
        });
        EXPECT_TRUE(player.playUntil([this] { return current() == kGameOver; }, 400000));
        app.advance(1000);
        EXPECT_GT(player.taps(), 0);
        backKeyChangesNothing();
        return static_cast<int>(credit(zorvane::kCreditCoins) - coinsBefore);
    }

    // From the game-over scene, through the home scene, back to the pre-game scene.
    void backToPregameThroughHome() {
        tapAndSettle(gameOver()->menuButton());
        ASSERT_EQ(current(), kHome);
        tapAndSettle(home()->playButton());
        ASSERT_EQ(current(), kPregame);
    }

    // Where a scene has no use for the back key, it is swallowed and nothing happens.
    void backKeyChangesNothing() {
        const std::string before = current();
        for (const char* phase : {"down", "up"}) EXPECT_TRUE(app.key(phase, "back")) << phase;
        app.advance(600);
        EXPECT_EQ(current(), before);
        EXPECT_EQ(scenes().overlayName(), "");
        EXPECT_EQ(app.system().quitCount(), 0);
    }

    void buyMarkers() {
        const auto cells = pregame()->cells();
        const auto marker = cells.front();
        pregame()->carousel()->focusOnItem(marker);
        ASSERT_TRUE(marker->buyCoinsButton());
        tap(marker->buyCoinsButton());
        app.advance(100);
    }
};

}  // namespace

// Fresh start, tutorial, a round in normal mode until enough coins are earned, markers bought on
// the pre-game scene and one used in the next round, then home; the stored documents hold it all.
TEST(FreshStart, ThroughTheTutorialABoughtItemAndARoundBackHome) {
    Journey w;
    ASSERT_EQ(w.current(), kHome);
    w.app.advance(2000);
    EXPECT_TRUE(w.playing("bgmMenu.ogg"));

    w.tapAndSettle(w.home()->playButton());
    ASSERT_EQ(w.current(), kTutorial);
    w.tapScreen();
    w.app.advance(400);
    w.tapScreen();
    w.app.advance(600);
    ASSERT_EQ(w.current(), kPregame);
    EXPECT_EQ(w.credit(zorvane::kCreditCoins), 0);
    w.buyMarkers();  // with no coins, nothing is bought
    EXPECT_EQ(w.credit(zorvane::kCreditMarker), 0);

    int rounds = 0;
    int earned = 0;
    while (earned < kMarkerPrice && rounds < 6) {
        const int coins = w.playRound();
        EXPECT_GT(coins, 0);
        earned += coins;
        ++rounds;
        ASSERT_EQ(w.current(), kGameOver);
        EXPECT_FALSE(w.playing("bgmMenu.ogg")) << "the menu music waits for the home scene";
        w.backToPregameThroughHome();
    }
    ASSERT_GE(earned, kMarkerPrice) << "rounds played: " << rounds;
    EXPECT_EQ(w.credit(zorvane::kCreditCoins), earned);

    w.buyMarkers();
    EXPECT_EQ(w.credit(zorvane::kCreditCoins), earned - kMarkerPrice);
    EXPECT_EQ(w.credit(zorvane::kCreditMarker), kMarkersPerPurchase);

    earned += w.playRound(/*useMarker=*/true);
    ++rounds;
    EXPECT_EQ(w.credit(zorvane::kCreditMarker), kMarkersPerPurchase - 1);
    w.tapAndSettle(w.gameOver()->menuButton());
    ASSERT_EQ(w.current(), kHome);
    w.app.advance(2000);
    EXPECT_TRUE(w.playing("bgmMenu.ogg"));
    // The back key on the home scene ends the run, saving on the way.
    EXPECT_TRUE(w.app.key("up", "back"));
    EXPECT_EQ(w.app.system().quitCount(), 1);

    const auto settings = w.storedDocument("GVSettingsFile.json");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->get("firstPlay"), Value(false));
    EXPECT_EQ(settings->get("selectedGame"), Value(zorvane::kNormalMode));
    EXPECT_EQ(settings->get("totalPlay"), Value(rounds));

    const auto credits = w.storedDocument(gv::GVCredits::kFileName);
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->get(zorvane::kCreditCoins), Value(earned - kMarkerPrice));
    EXPECT_EQ(credits->get(zorvane::kCreditMarker), Value(kMarkersPerPurchase - 1));
}
