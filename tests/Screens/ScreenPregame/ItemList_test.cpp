/*
 * Builds carousels of item cells and checks their defaults, layout, ticking rules, coin purchases
 * and focusing. The fixture fills the global product table and the credits first, since cells look
 * up their product by name, and then makes a carousel from a table of options and item
 * descriptions. Each described item gets a callback that writes to a shared log, so the tests can
 * check the order of changes as well as the final ticks. Presses and taps go through the simulated
 * touch input, while a few tests call the cells directly.
 */
#include "Screens/ScreenPregame/ItemList.hpp"

#include <gtest/gtest.h>

#include "../MenuSceneWorld.hpp"
#include "gvkit/GVProducts.hpp"
#include "gvkit/GVShop.hpp"
#include "gvkit/GVUtil.hpp"
#include "gvkit/ScrollListContent.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using zorvane::ItemCell;
using zorvane::ItemList;

namespace {

// A carousel of the pre-game artwork on the stage, whose cells write each change of their ticked
// state into `log` ("B on", "A off").
struct CarouselFixture : ::testing::Test {
    menu_testing::MenuSceneWorld w;
    // Grows over the whole test, so tests clear it before a step whose entries they compare alone.
    std::vector<std::string> log;
    std::shared_ptr<gv::ScrollList> carousel;
    platform::ImageSheetPtr sheet;
    TablePtr info;

    CarouselFixture() {
        const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
        std::tie(sheet, info) = util->newImageSheet(Value("assets/ScreenPregame/pregame.png"),
                                                    Value("assets.ScreenPregame.pregame"));
        // Products of every kind the cells meet.
        const auto products = gv::globalTable("configGVProducts");
        // Products hold their credits as lists, so even a single credit is wrapped in a list of
        // one record.
        const auto credits = [](const char* credit, double quantity) {
            return Table::list({Table::of({{"name", credit}, {"quantity", quantity}})});
        };
        products->set("owned", Table::of({{"purchaseCredits", credits("kOwned", 1)},
                                          {"chargeCredits", credits("kCreditCoins", 10)}}));
        products->set("free", Table::of({{"purchaseCredits", credits("kFree", 1)}}));
        products->set("gems", Table::of({{"purchaseCredits", credits("kGemmed", 1)},
                                         {"chargeCredits", credits("kGems", 5)}}));
        products->set("pack", Table::of({{"purchaseCredits", credits("kPack", 2)},
                                         {"chargeCredits", credits("kCreditCoins", 30)},
                                         {"consumable", true}}));
        // The products differ in what is held: kOwned and kPack start at 1, the others at 0.
        // Holding kPack lets a test show that a consumable stays on offer even though its credit
        // is held.
        for (const char* credit : {"kOwned", "kPack"}) w.setCredit(credit, 1);
        for (const char* credit : {"kFree", "kGemmed", "kGems"}) w.setCredit(credit, 0);
    }

    // Adds the callback to the given table itself and returns that table. The callback keeps a
    // pointer to the fixture, so it must not run after the fixture is gone. The name is copied, as
    // the argument may be a temporary.
    TablePtr item(const std::string& name, TablePtr with = nullptr) {
        auto description = with ? with : Table::make();
        description->set("onSetSelected", gv::makeProcedure([this, name](const gv::Args& args) {
                             // The state is read from the cell at the time of the call, so an
                             // entry shows what the cell had become when it was told.
                             const auto cell = gv::arg(args, 0).toObject<ItemCell>();
                             log.push_back(name + (cell && cell->isSelected() ? " on" : " off"));
                         }));
        return description;
    }
    // The defaults here, single selection with a minimum of one, differ from those the carousel
    // fills in itself, which are multiple selection and a minimum of 0.
    TablePtr options(std::initializer_list<TablePtr> items, bool multiple = false,
                     double minimum = 1) {
        auto list = Table::make();
        for (const auto& i : items) list->append(i);
        return Table::of({{"items", list},
                          {"imageSheet", sheet},
                          {"sheetInfo", info},
                          {"xOffset", 20},
                          {"allowMultipleSelection", multiple},
                          {"minimumSelectedCells", minimum}});
    }
    void build(const TablePtr& with) {
        carousel = ItemList::newItemList(nullptr, with);
        // Lets the new carousel settle before a test touches or measures it.
        w.app.advance(150);
    }
    // Three selectable cells A, B and C; A starts ticked.
    void buildABC(bool multiple = false, double minimum = 1) {
        const auto selectable = [](bool selected) {
            return Table::of({{"isSelectable", true}, {"selected", selected}});
        };
        build(options({item("A", selectable(true)), item("B", selectable(false)),
                       item("C", selectable(false))},
                      multiple, minimum));
    }
    // Cells are numbered from 1, like the children of a group. A number outside the list makes
    // at() throw instead of reading past the end.
    std::shared_ptr<ItemCell> cell(std::size_t i) { return ItemList::cells(*carousel).at(i - 1); }
    // Brings the cell to the middle and presses its checkbox.
    void press(std::size_t i) {
        // A cell off to the side may have its checkbox outside the visible area, where a tap would
        // miss it.
        carousel->focusOnItem(cell(i));
        menu_testing::tapOn(w.app, *cell(i)->checkbox());
    }
    std::vector<bool> ticks() {
        std::vector<bool> out;
        for (const auto& c : ItemList::cells(*carousel)) out.push_back(c->isSelected());
        return out;
    }
};

}  // namespace

TEST_F(CarouselFixture, OptionsAndDescriptionsAreCompletedInTheCallersTables) {
    auto description = Table::make();
    auto with = options({description});
    // Empties the two settings that the helper filled in, as otherwise the carousel's own defaults
    // would not show.
    with->set("allowMultipleSelection", Value());
    with->set("minimumSelectedCells", Value());
    build(with);
    EXPECT_EQ(with->get("x"), gv::globals()->get("centerX"));
    EXPECT_EQ(with->get("y"), gv::globals()->get("centerY"));
    EXPECT_EQ(with->get("allowMultipleSelection"), Value(true));
    EXPECT_EQ(with->get("minimumSelectedCells"), Value(0));
    EXPECT_EQ(description->get("title"), Value("Title"));
    EXPECT_EQ(description->get("backgroundImageName"), Value("itempanel"));
    EXPECT_EQ(description->get("descriptionFontSize"), Value(17));
    EXPECT_EQ(description->get("isSelectable"), Value(false));
    const auto made = cell(1);
    EXPECT_EQ(made->titleText()->text(), "Title");
    EXPECT_EQ(made->titleText()->font(), "cartwheel");
    EXPECT_EQ(made->titleText()->fontSize(), 18);
    EXPECT_EQ(made->titleText()->colour(), (platform::Colour{255, 255, 255, 255}));
    EXPECT_EQ(made->descriptionText()->text(), "This is a description");
    EXPECT_EQ(made->descriptionText()->colour(), (platform::Colour{0, 0, 0, 255}));
    // Wrapped into a box 72 units wide: more than one line.
    EXPECT_LE(made->descriptionText()->width(), ItemCell::kDescriptionWidth);
    // Two lines at font size 17 would take about 34 units, so the default text must be higher than
    // that.
    EXPECT_GT(made->descriptionText()->height(), 17 * 2);
    // Not selectable: the checkbox is there, but transparent, and nothing is ticked.
    EXPECT_EQ(made->checkbox()->alpha(), 0);
    EXPECT_FALSE(made->isSelected());
    EXPECT_EQ(made->product(), nullptr);
    // The cell list is also reachable as a property, counted from 1, and holds the very cell
    // object.
    EXPECT_EQ(carousel->property("cells").toTable()->at(1), Value(made));
}

TEST_F(CarouselFixture, ACellHoldsItsPartsInOrderAroundThePanelsCentre) {
    auto picture = platform::Rect::create(40, 30);
    // The picture and the priced product are both needed: without them the cell would have no
    // image or no coin button, and the count of six parts would not hold.
    build(options({item("A", Table::of({{"image", picture}, {"productName", "pack"}}))}));
    const auto made = cell(1);
    ASSERT_EQ(made->numChildren(), 6u);
    struct Part {
        platform::DisplayObjectPtr object;
        double x, y;
    };
    const Part parts[] = {
        {made->child(1), 0, 0},
        {made->titleText(), -45, -75},
        {made->descriptionText(), 73, -40},
        {picture, 2, -12},
        {made->buyCoinsButton(), -50, 90},
        {made->checkbox(), 0, 90},
    };
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(made->child(i + 1), parts[i].object);
        const auto centre = parts[i].object->contentBounds().centre();
        // Positions are compared relative to the cell's own origin, so it does not matter where
        // the carousel has placed the cell.
        const auto origin = made->localToContent({0, 0});
        EXPECT_NEAR(centre.x - origin.x, parts[i].x, 1e-9);
        EXPECT_NEAR(centre.y - origin.y, parts[i].y, 1e-9);
    }
    EXPECT_EQ(made->child(1)->width(), 244);
    EXPECT_EQ(made->buyCoinsButton()->id(), "btCredits");
    EXPECT_EQ(made->buyCoinsButton()->label()->fontSize(), 25);
}

TEST_F(CarouselFixture, SingleSelectionWithAMinimumOfOneKeepsOneCellTicked) {
    buildABC();
    // Built ticked without a word.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false}));
    // The only ticked cell stays ticked.
    press(1);
    // Clearing A would leave no ticked cell, below the minimum of one, so the press is refused and
    // the callback is not called either.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false}));
    // Another cell: the ticked one is cleared first, then the pressed one ticked.
    press(2);
    EXPECT_EQ(log, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false}));
    // The checkbox shows its state by which of its two images is visible: the default one when
    // clear, the over one when ticked.
    EXPECT_TRUE(cell(1)->checkbox()->defaultImage()->isVisible());
    EXPECT_TRUE(cell(2)->checkbox()->overImage()->isVisible());
    // Asked to tick again, the ticked cell is cleared and ticked anew.
    log.clear();
    // A direct call with true differs from a press on the ticked cell: the press asks to clear it
    // and is refused, while the call clears all ticks, its own included, and sets it again.
    cell(2)->setSelected(true);
    EXPECT_EQ(log, (std::vector<std::string>{"B off", "B on"}));
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false}));
    // Silent: only the cleared cell is told.
    log.clear();
    // The second argument silences just the callback of the cell being ticked. B is cleared in the
    // usual way and still reports it.
    cell(3)->setSelected(true, true);
    EXPECT_EQ(log, (std::vector<std::string>{"B off"}));
}

TEST_F(CarouselFixture, MultipleSelectionKeepsTicksUpToTheMinimum) {
    struct Case {
        double minimum;
        std::vector<bool> afterClearingA;
    };
    // With a minimum of 0 A may be cleared. With 3 all three ticks are needed, as clearing one
    // would leave two, so the same press changes nothing.
    for (const auto& c : {Case{0, {false, true, true}}, Case{3, {true, true, true}}}) {
        SCOPED_TRACE(c.minimum);
        log.clear();
        buildABC(true, c.minimum);
        press(2);
        press(3);
        EXPECT_EQ(ticks(), (std::vector<bool>{true, true, true}));
        press(1);
        EXPECT_EQ(ticks(), c.afterClearingA);
        // Takes the old carousel off the stage, so that it cannot lie in the way of the taps on
        // the next one.
        carousel->removeSelf();
    }
}

TEST_F(CarouselFixture, ACoinButtonIsOfferedOnlyForWhatCanStillBeBoughtWithCredits) {
    struct Case {
        const char* product;
        bool button;
        const char* label;
    };
    // The label counts coins alone. The gems product costs 5 of kGems, which is still a price in
    // credits, so it gets a button, but one that reads 0.
    const Case cases[] = {
        {"pack", true, "30"},                 // consumable: bought again and again
        {"owned", false, ""},                 // its credit is held
        {"free", false, ""},                  // no price in credits
        {"gems", true, "0"},                  // priced, but not in coins
        {"kProductBugRemover", true, "750"},  // the game's own
        {"unknown", false, ""},               // no such product
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        build(options({item("A", Table::of({{"productName", c.product}}))}));
        const auto made = cell(1);
        // Has to be an assertion: the label is read through this pointer, which is null when no
        // button is offered.
        ASSERT_EQ(made->buyCoinsButton() != nullptr, c.button);
        if (c.button) {
            EXPECT_EQ(made->buyCoinsButton()->getLabel(), c.label);
        }
        if (std::string(c.product) != "unknown") {
            EXPECT_EQ(made->product(), gv::GVProducts::getProduct(Value(c.product)));
        }
        carousel->removeSelf();
    }
}

TEST_F(CarouselFixture, TheCoinButtonsReleaseBuysTheVeryRecordOfTheCell) {
    w.setCredit(zorvane::kCreditCoins, 100);
    std::vector<Value> bought;
    const auto listener =
        gv::makeProcedure([&](const gv::Args& args) { bought.push_back(gv::arg(args, 1)); });
    // Must be registered before the purchase, since it collects the product record from the second
    // argument of the notification.
    w.bus()->registerListener(Value(gv::GVShop::kDidBuy), Value(), listener);
    build(options({item("A", Table::of({{"productName", "pack"}}))}));
    const auto button = cell(1)->buyCoinsButton();
    // Nothing on the press: the purchase waits for the release.
    const auto centre = button->contentBounds().centre();
    w.app.touch(1, "began", centre.x, centre.y);
    EXPECT_TRUE(w.sounds().empty());
    w.app.touch(1, "ended", centre.x, centre.y);
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"buttonSound1"});
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0], Value(cell(1)->product()));
    // The fixture starts with one kPack and the product grants two, which makes three. Its price
    // of 30 coins takes the 100 set above down to 70.
    EXPECT_EQ(w.credit("kPack"), 3);
    EXPECT_EQ(w.credit(zorvane::kCreditCoins), 70);
}

TEST_F(CarouselFixture, AHiddenCheckboxCannotBeTickedByTouch) {
    build(options({item("A", Table::of({{"isSelectable", false}})),
                   item("B", Table::of({{"isSelectable", true}}))},
                  false, 0));
    // The press is aimed at the place where the transparent checkbox lies, so a refusal is due to
    // its being hidden and not to a missed tap.
    press(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false}));
    // Shown again, it is.
    cell(1)->showCheckbox();
    press(1);
    EXPECT_EQ(log, std::vector<std::string>{"A on"});
}

TEST_F(CarouselFixture, ATouchEndingOnACellCentresItAtOnce) {
    buildABC();
    const auto content = carousel->contentGroup();
    const double centreX = gv::globals()->numberOr("centerX", 0);
    // The second cell peeks in at the right: tap its panel, away from the checkbox.
    const auto second = cell(2)->contentBounds();
    // Part of the second cell has to be visible, or the tap below would land off the screen.
    ASSERT_LT(second.xMin, gv::globals()->numberOr("screenRight", 0));
    w.app.tap(second.xMin + 10, second.centre().y - 60);
    EXPECT_EQ(content->focusedItem(), cell(2));
    // Checked without moving the clock: the cell jumps to the middle when the touch ends instead
    // of sliding there.
    EXPECT_DOUBLE_EQ(cell(2)->contentBounds().centre().x, centreX);
    // A tap is not a tick.
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(log.empty());
}
