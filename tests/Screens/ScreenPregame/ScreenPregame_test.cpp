/*
 * Plays the pre-game scene in a started application and checks what a player sees and hears and
 * what is stored. Tests that need credits or a chosen mode write them before open(), because the
 * scene is built from them when it is entered. They then act through the driver's taps and read
 * back looks, labels, sounds, credits and the settings. Since open() ends by clearing the records,
 * a list of sounds holds only what came after the latest opening or clearing.
 */
#include "Screens/ScreenPregame/ScreenPregame.hpp"

#include <gtest/gtest.h>

#include "GVConfig.hpp"
#include "PregameFixture.hpp"
#include "gvkit/GVProducts.hpp"
#include "gvkit/GVShop.hpp"

using gv::Value;
using menu_testing::Cell;
using menu_testing::PregameWorld;
using namespace menu_testing::names;

namespace {

// What a cell shows: ticked, checkbox visible, coin button visible.
struct Look {
    // Independent of the checkbox: a stored mode that is not owned is ticked while its checkbox
    // stays hidden.
    bool ticked;
    bool checkbox;
    bool coinButton;
    // Compares all three flags, so one EXPECT_EQ checks the whole look of a cell.
    bool operator==(const Look&) const = default;
};

// Visible means an alpha of exactly 1, so a control that is still partly faded counts as hidden. A
// cell without a coin button gives false for it, the same as a hidden one; tests that care about
// the difference check buyCoinsButton() itself.
Look lookOf(const zorvane::ItemCell& cell) {
    const auto& button = cell.buyCoinsButton();
    return {cell.isSelected(), cell.checkbox()->alpha() == 1, button && button->alpha() == 1};
}

// GoogleTest prints a failed comparison through this operator, which it finds because it stands in
// the same namespace as Look. The flags come out as 0 or 1.
std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << "{ticked " << look.ticked << ", checkbox " << look.checkbox << ", coin button "
               << look.coinButton << "}";
}

// The settings file as raw text, so that a comparison notices any write that alters it. A file
// that can't be read gives an empty string.
std::string fileText(const PregameWorld& w) {
    const auto text =
        platform::Files::readText(w.app.documentsDirectory() / gv::GVSettingsFile::kFileName);
    return text.value_or("");
}

// Reads the mode from the stored settings rather than from the scene. -1 comes back when no number
// is stored under the key.
double storedMode(const PregameWorld& w) {
    return w.storedSettings()->numberOr("selectedGame", -1);
}

// Goes home and comes back, so the scene is built again from the settings and credits.
void revisit(PregameWorld& w) {
    // open() clears the records, so sounds made before the revisit do not show up in later checks.
    w.scenes().gotoScene(kHome);
    w.open();
}

}  // namespace

TEST(ScreenPregame, AFirstVisitTicksNormalAndOffersTheOtherModesForCoins) {
    PregameWorld w;
    w.open();
    struct Case {
        Cell cell;
        Look look;
        // Empty for the cell that has no price to show; it is compared only when the cell has a
        // coin button.
        const char* price;
    };
    const Case cases[] = {
        {Cell::Marker, {false, false, true}, "150"},
        {Cell::Disarmer, {false, false, true}, "200"},
        {Cell::Zapper, {false, false, true}, "750"},
        {Cell::Normal, {true, true, false}, ""},
        {Cell::Daytime, {false, false, true}, "1000"},
        {Cell::Endless, {false, false, true}, "1500"},
    };
    for (const auto& c : cases) {
        const auto cell = w.cell(c.cell);
        SCOPED_TRACE(static_cast<int>(c.cell));
        EXPECT_EQ(lookOf(*cell), c.look);
        // Skipping a missing button hides no failure: a look with a visible coin button has
        // already failed above if there is none.
        if (const auto& button = cell->buyCoinsButton()) {
            EXPECT_EQ(button->getLabel(), c.price);
        }
    }
    EXPECT_EQ(w.driver.modeLabel(), "Normal mode");
    EXPECT_EQ(w.scene()->markerCount()->text(), "x0");
    EXPECT_EQ(w.scene()->disarmerCount()->text(), "x0");
    EXPECT_EQ(w.scene()->coinsHolder()->text()->text(), "0");
    // The marker cell stands in the middle of the carousel.
    EXPECT_DOUBLE_EQ(w.cell(Cell::Marker)->contentBounds().centre().x,
                     gv::globals()->numberOr("centerX", 0));
    // The scene's view carries the label under this property too, so both must lead to the same
    // label.
    EXPECT_EQ(w.scene()->view()->property("gameModeText"), Value(w.scene()->modeLabel()));
}

// Builds the scene once with nothing held and once with 250 of each item, then compares left
// edges. "x0" and "x250" differ in width, so a text anchored at its centre or right edge would
// move its left edge.
TEST(ScreenPregame, TheCountsAndTheModeLabelKeepTheirPlacesWhateverTheCounts) {
    struct Edges {
        double markerLeft, disarmerLeft, labelLeft;
    };
    // Edges are kept as plain numbers because each world is gone at the end of its pass. seen[0]
    // belongs to 0 held, seen[1] to 250.
    std::vector<Edges> seen;
    for (const double held : {0.0, 250.0}) {
        PregameWorld w;
        w.setCredit(zorvane::kCreditMarker, held);
        w.setCredit(zorvane::kCreditFastBombRemove, held);
        w.open();
        const auto scene = w.scene();
        seen.push_back({scene->markerCount()->contentBounds().xMin,
                        scene->disarmerCount()->contentBounds().xMin,
                        scene->modeLabel()->contentBounds().xMin});
        // The label shows a whole number without decimals: 250.0 becomes "x250".
        const std::string count = "x" + gv::formatNumber(held);
        EXPECT_EQ(scene->markerCount()->text(), count);
        EXPECT_EQ(scene->disarmerCount()->text(), count);
        // The counts' tops lie 10 units above the back button's centre.
        const double row = scene->backButton()->contentBounds().centre().y;
        // The tolerance only absorbs rounding in the floating-point layout sums.
        EXPECT_NEAR(scene->markerCount()->contentBounds().yMin, row - 10, 1e-9);
        EXPECT_NEAR(scene->modeLabel()->contentBounds().yMin, row - 10, 1e-9);
    }
    EXPECT_DOUBLE_EQ(seen[0].markerLeft, seen[1].markerLeft);
    EXPECT_DOUBLE_EQ(seen[0].disarmerLeft, seen[1].disarmerLeft);
    EXPECT_DOUBLE_EQ(seen[0].labelLeft, seen[1].labelLeft);
    // The marker count begins 20 + 12 + 5 units right of the back button's right edge.
    PregameWorld w;
    // No credits are set here, so this world matches the one behind seen[0] and its back button
    // can be measured against that edge.
    w.open();
    EXPECT_NEAR(seen[0].markerLeft - w.scene()->backButton()->contentBounds().xMax, 37, 1e-9);
}

TEST(ScreenPregame, TheModeLabelNeverReachesUnderThePlayButton) {
    PregameWorld w;
    // Both modes are owned so that their checkboxes are visible and take the press.
    w.setCredit(zorvane::kCreditkDaytime, 1);
    w.setCredit(zorvane::kCreditEndless, 1);
    w.open();
    const auto label = w.scene()->modeLabel();
    // Taken before the first press, as the place that every later label text must keep.
    const auto start = label->contentBounds();
    // Normal is ticked at first, and pressing a ticked mode does nothing, so it comes last. In
    // this order every press changes the label.
    for (const Cell mode : {Cell::Endless, Cell::Daytime, Cell::Normal}) {
        w.driver.pressCheckbox(mode);
        const auto box = label->contentBounds();
        SCOPED_TRACE(label->text());
        // The label must end at least 5 units left of the play button, whichever mode name it
        // shows.
        EXPECT_LE(box.xMax, w.scene()->playButton()->contentBounds().xMin - 5 + 1e-9);
        EXPECT_NEAR(box.xMin, start.xMin, 1e-9);
        EXPECT_NEAR(box.yMin, start.yMin, 1e-9);
    }
}

// The modes behave like radio buttons: a press on the ticked one does not untick it, makes no
// sound and leaves the settings file as it was.
TEST(ScreenPregame, PressingTheTickedModeChangesNothing) {
    PregameWorld w;
    w.open();
    // Read after open(), so anything written while the scene opens is already part of it.
    const std::string before = fileText(w);
    w.driver.pressCheckbox(Cell::Normal);
    EXPECT_TRUE(w.cell(Cell::Normal)->isSelected());
    EXPECT_TRUE(w.sounds().empty());
    EXPECT_EQ(fileText(w), before);
    EXPECT_EQ(w.driver.modeLabel(), "Normal mode");
}

TEST(ScreenPregame, TickingAnOwnedModeStoresItAtOnce) {
    PregameWorld w;
    w.setCredit(zorvane::kCreditkDaytime, 1);
    w.open();
    // Owning a mode swaps its coin button for a checkbox but does not choose it.
    EXPECT_EQ(lookOf(*w.cell(Cell::Daytime)), (Look{false, true, false}));
    w.driver.pressCheckbox(Cell::Daytime);
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"buttonSound1"});
    EXPECT_EQ(storedMode(w), zorvane::kDaytimeMode);
    EXPECT_EQ(w.driver.modeLabel(), "Daytime mode");
    const auto normal = w.cell(Cell::Normal);
    EXPECT_FALSE(normal->isSelected());
    // The default image is the unticked picture and the over image the ticked one; exactly one of
    // them may show.
    EXPECT_TRUE(normal->checkbox()->defaultImage()->isVisible());  // "toggle_off"
    EXPECT_FALSE(normal->checkbox()->overImage()->isVisible());
    EXPECT_TRUE(w.cell(Cell::Daytime)->checkbox()->overImage()->isVisible());
    // The next visit ticks the stored mode.
    revisit(w);
    EXPECT_TRUE(w.cell(Cell::Daytime)->isSelected());
    EXPECT_FALSE(w.cell(Cell::Normal)->isSelected());
    EXPECT_EQ(w.driver.modeLabel(), "Daytime mode");
}

TEST(ScreenPregame, BuyingAModeMakesItTickableButDoesNotTickIt) {
    PregameWorld w;
    // The mode costs 1500, so 500 coins must be left after a single purchase.
    w.setCredit(zorvane::kCreditCoins, 2000);
    w.open();
    ASSERT_TRUE(w.driver.buy(Cell::Endless));
    // A second tap of a double tap finds no coin button: the mode is bought once.
    menu_testing::tapOn(w.app, *w.cell(Cell::Endless)->buyCoinsButton());
    // The first tap gives the button sound and then the purchase sound. The second tap adds
    // neither.
    EXPECT_EQ(w.sounds(), (std::vector<std::string>{"buttonSound1", "kBuySound"}));
    EXPECT_EQ(lookOf(*w.cell(Cell::Endless)), (Look{false, true, false}));
    EXPECT_TRUE(w.cell(Cell::Normal)->isSelected());
    EXPECT_EQ(w.credit(zorvane::kCreditCoins), 500);
    EXPECT_EQ(w.credit(zorvane::kCreditEndless), 1);
    EXPECT_EQ(w.scene()->coinsHolder()->text()->text(), "500");
    // It can be ticked now, and the next visit builds it so.
    w.driver.pressCheckbox(Cell::Endless);
    EXPECT_EQ(storedMode(w), zorvane::kEndlessmode);
    revisit(w);
    EXPECT_EQ(lookOf(*w.cell(Cell::Endless)), (Look{true, true, false}));
    // Right after the purchase the coin button still exists and is only hidden; a scene built with
    // the mode already owned has none at all.
    EXPECT_EQ(w.cell(Cell::Endless)->buyCoinsButton(), nullptr);
}

TEST(ScreenPregame, BuyingMarkersKeepsTheCoinButtonAndTheCountsLeftEdge) {
    PregameWorld w;
    // Enough for two packs at 150 each: 350 leaves 200, then 50.
    w.setCredit(zorvane::kCreditCoins, 350);
    w.open();
    const double left = w.scene()->markerCount()->contentBounds().xMin;
    ASSERT_TRUE(w.driver.buy(Cell::Marker));
    EXPECT_EQ(w.sounds(), (std::vector<std::string>{"buttonSound1", "kBuySound"}));
    // Markers can be bought again and again, so the cell keeps its coin button and gains no
    // checkbox.
    EXPECT_EQ(lookOf(*w.cell(Cell::Marker)), (Look{false, false, true}));
    // One pack holds three markers, and the label follows the purchase without a new visit.
    EXPECT_EQ(w.scene()->markerCount()->text(), "x3");
    EXPECT_DOUBLE_EQ(w.scene()->markerCount()->contentBounds().xMin, left);
    EXPECT_EQ(w.scene()->coinsHolder()->text()->text(), "200");
    // A second pack, bought with the next tap.
    ASSERT_TRUE(w.driver.buy(Cell::Marker));
    EXPECT_EQ(w.scene()->markerCount()->text(), "x6");
    EXPECT_EQ(w.credit(zorvane::kCreditCoins), 50);
}

TEST(ScreenPregame, CoinsShortOfThePriceChangeNothing) {
    PregameWorld w;
    // One coin short of the price of 1000, the closest amount that must still be refused.
    w.setCredit(zorvane::kCreditCoins, 999);
    w.open();
    // buy() tells only that a coin button was there to tap, so it returns true although the
    // purchase is refused.
    ASSERT_TRUE(w.driver.buy(Cell::Daytime));
    const auto* alert = w.app.alerts().openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alert.title, "Oops!");
    EXPECT_EQ(alert->alert.message, "Not enough credits to make purchase.");
    EXPECT_EQ(alert->alert.buttons, std::vector<std::string>{"OK"});
    // The tap itself is heard, but no purchase sound follows.
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"buttonSound1"});
    EXPECT_EQ(lookOf(*w.cell(Cell::Daytime)), (Look{false, false, true}));
    EXPECT_EQ(w.credit(zorvane::kCreditCoins), 999);
    EXPECT_EQ(w.scene()->coinsHolder()->text()->text(), "999");
}

TEST(ScreenPregame, TheBoughtBugZapperLeavesNoCheckboxThatCouldClearTheMode) {
    PregameWorld w;
    w.setCredit(zorvane::kCreditCoins, 1000);
    w.open();
    ASSERT_TRUE(w.driver.buy(Cell::Zapper));
    EXPECT_EQ(w.sounds(), (std::vector<std::string>{"buttonSound1", "kBuySound"}));
    EXPECT_EQ(w.credit(zorvane::kCreditBugRemover), 1);
    // Once bought, this cell shows neither control: it is not a mode to choose and can't be bought
    // a second time.
    EXPECT_EQ(lookOf(*w.cell(Cell::Zapper)), (Look{false, false, false}));
    // Where its checkbox lies, a press ticks nothing and the chosen mode stays.
    w.clearRecords();
    w.driver.pressCheckbox(Cell::Zapper);
    EXPECT_FALSE(w.cell(Cell::Zapper)->isSelected());
    EXPECT_TRUE(w.cell(Cell::Normal)->isSelected());
    EXPECT_TRUE(w.sounds().empty());
    // Nothing has been ticked here, so the stored mode is still the one the application had on
    // opening.
    EXPECT_EQ(storedMode(w), zorvane::kNormalMode);
    revisit(w);
    EXPECT_EQ(lookOf(*w.cell(Cell::Zapper)), (Look{false, false, false}));
}

TEST(ScreenPregame, AStoredModeThatIsNotOwnedIsTickedUntilAnotherIs) {
    PregameWorld w;
    w.settings()->write("selectedGame", zorvane::kEndlessmode);
    w.open();
    // The tick follows the stored mode and the two controls follow ownership, so this cell is
    // ticked and for sale at once.
    EXPECT_EQ(lookOf(*w.cell(Cell::Endless)), (Look{true, false, true}));
    EXPECT_EQ(w.driver.modeLabel(), "Endless mode");
    w.driver.pressCheckbox(Cell::Normal);
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"buttonSound1"});
    // The tick has moved away and can't be brought back by a press while the mode is not owned.
    EXPECT_EQ(lookOf(*w.cell(Cell::Endless)), (Look{false, false, true}));
    EXPECT_EQ(storedMode(w), zorvane::kNormalMode);
    EXPECT_EQ(w.driver.modeLabel(), "Normal mode");
    // Its hidden checkbox takes no press.
    w.driver.pressCheckbox(Cell::Endless);
    EXPECT_FALSE(w.cell(Cell::Endless)->isSelected());
    EXPECT_EQ(storedMode(w), zorvane::kNormalMode);
}

TEST(ScreenPregame, AStoredModeOutsideTheThreeTicksNoCell) {
    PregameWorld w;
    // 7 is none of the three modes, so no cell matches it.
    w.settings()->write("selectedGame", 7);
    w.open();
    for (const auto& cell : w.scene()->cells()) EXPECT_FALSE(cell->isSelected());
    // The label falls back to the normal mode although the Normal cell is not ticked.
    EXPECT_EQ(w.driver.modeLabel(), "Normal mode");
    // Unlike a press on an already ticked Normal, this one is a real change: it is heard and it
    // replaces the 7.
    w.driver.pressCheckbox(Cell::Normal);
    EXPECT_TRUE(w.cell(Cell::Normal)->isSelected());
    EXPECT_EQ(storedMode(w), zorvane::kNormalMode);
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"buttonSound1"});
}

TEST(ScreenPregame, EachControlLeadsToItsSceneWithItsTransition) {
    struct Case {
        const char* what;
        std::function<void(PregameWorld&)> act;
        std::string scene;
        const char* standIn;
        // How long the transition should last, in milliseconds.
        double time;
    };
    const Case cases[] = {
        {"back button", [](PregameWorld& w) { w.driver.tap(w.scene()->backButton()); }, kHome,
         "home", zorvane::ScreenPregame::kBackFade},
        {"back key", [](PregameWorld& w) { w.app.key("up", "back"); }, kHome, "home",
         zorvane::ScreenPregame::kBackFade},
        {"play button", [](PregameWorld& w) { w.driver.tap(w.scene()->playButton()); }, kPlay,
         "play", platform::SceneManager::kDefaultTime},
        {"how-to button", [](PregameWorld& w) { w.driver.tap(w.scene()->howToButton()); },
         kTutorial, "tutorial", platform::SceneManager::kDefaultTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PregameWorld w;
        w.open();
        c.act(w);
        EXPECT_EQ(w.current(), c.scene);
        EXPECT_EQ(w.sounds(), std::vector<std::string>{"buttonSound1"});
        const std::string shown = std::string(c.standIn) + " show did";
        // Counts afresh on each call, so the same check serves before and after the end.
        const auto heard = [&] { return std::count(w.journal.begin(), w.journal.end(), shown); };
        // Looks 20 ms before the expected end and again 20 ms after it, so a transition that is
        // too short or too long fails.
        w.app.advance(c.time - 20);
        EXPECT_EQ(heard(), 0);
        w.app.advance(40);
        EXPECT_EQ(heard(), 1);
    }
}

TEST(ScreenPregame, TheBackKeyActsOnItsReleaseOnceAndConsumesNothing) {
    PregameWorld w;
    w.open();
    // The result tells whether the scene consumed the key. It consumes neither press nor release,
    // even though the release leads home.
    EXPECT_FALSE(w.app.key("down", "back"));
    EXPECT_EQ(w.current(), kPregame);
    EXPECT_TRUE(w.sounds().empty());
    EXPECT_FALSE(w.app.key("up", "back"));
    EXPECT_EQ(w.current(), kHome);
    // While the scene fades out, the key is no longer heard: no second sound or transition.
    w.app.advance(100);
    w.app.key("up", "back");
    // Gives the fade time to finish, so a second transition would show up in the counts below.
    w.app.advance(600);
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"buttonSound1"});
    EXPECT_EQ(std::count(w.journal.begin(), w.journal.end(), "home show did"), 1);
}

TEST(ScreenPregame, TheShopIsHeardOnlyWhileTheSceneIsEnteredAndOncePerVisit) {
    PregameWorld w;
    w.setCredit(zorvane::kCreditCoins, 1000);
    const auto daytime = gv::GVProducts::getProduct(Value(zorvane::kProductDaytime));
    // Sends the shop's message straight over the bus, so no coins are spent and only the scene's
    // listener is tested.
    const auto announce = [&] { w.bus()->notify(Value(gv::GVShop::kDidBuy), {Value(daytime)}); };
    w.open();
    revisit(w);
    // The listener answers any purchase announced, whoever made it.
    announce();
    // Two visits have been made, so a listener left over from the first would add a second sound.
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"kBuySound"});
    EXPECT_EQ(lookOf(*w.cell(Cell::Daytime)), (Look{false, true, false}));
    w.scenes().gotoScene(kHome);
    w.clearRecords();
    announce();
    EXPECT_TRUE(w.sounds().empty());
    // Nothing of the earlier visit answers the other outcomes either.
    EXPECT_NO_THROW(w.bus()->notify(Value(gv::GVShop::kDidNotBuy), {Value(daytime)}));
    // This message is sent without a product.
    EXPECT_NO_THROW(w.bus()->notify(Value(gv::GVShop::kProductNotAvailable)));
}
