/*
 * Exercises life bars, whose stacked fill layers each stand for a fixed share of the value and
 * fill one after another, with and without a counting label. The fixture supplies default options
 * that a test can override, an animation function that records the moves it is asked for, and a
 * conversion from a layer's position to its filled fraction. Order is tested with the recording
 * function, timing with the built-in move and an advancing clock. The last test draws both kinds
 * of bar at half and samples pixels.
 */
#include "gvkit/GVLifeBar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "platform/core/Globals.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// Life bars of three 100 x 20 layers worth 10 each, filling to the right: a layer stands at
// x -100 when empty and at 0 when full.
struct LifeBarFixture : widget_fixtures::WidgetFixture {
    std::shared_ptr<gv::GVLifeBar> module = platform::requireAs<gv::GVLifeBar>("gvkit.GVLifeBar");
    std::vector<std::string> moves;  // what a recording animation was asked, in order
    // Completions handed over by the bar and held back, so that a test decides when, or how late,
    // a layer's move ends. Filled only by recording(true).
    std::vector<gv::Value> completions;

    // Extra entries are set after the defaults, so an entry with the same key replaces the
    // default, and an empty Value takes the option away.
    static TablePtr options(std::initializer_list<Table::Entry> extra = {}) {
        auto o = Table::of({{"fillImages", Table::list({fill(), picture("fill2", 100, 20),
                                                        picture("fill3", 100, 20)})},
                            {"fillReferencePoint", "center"},
                            {"barValue", 10}});
        for (const auto& [key, value] : extra) o->set(key, value);
        return o;
    }
    // An animation that records "layer fraction animate" and finishes each move at once.
    Value recording(bool holdCompletions = false) {
        // Argument 1 is the layer counted from 1, 2 its target fraction, 3 whether to animate and
        // 4 the completion. Argument 0 is not recorded.
        return function([this, holdCompletions](const gv::Args& args) {
            moves.push_back(gv::arg(args, 1).describe() + " " + gv::arg(args, 2).describe() +
                            (gv::arg(args, 3).truthy() ? " animated" : " at once"));
            const Value done = gv::arg(args, 4);
            // While a completion is held, the bar waits before it asks for the next layer. Calling
            // it at once instead runs the whole sequence before setValue returns, so a test can
            // compare the moves straight away.
            if (holdCompletions) {
                completions.push_back(done);
            } else if (done.isFunction()) {
                done.call();
            }
            return Value();
        });
    }
    // Undoes the placement: x -50 gives (-50 + 100) / 100 = 0.5.
    static std::vector<double> fractions(const gv::LifeBar& bar) {
        std::vector<double> out;
        for (const auto& layer : bar.fillImages()) out.push_back((layer->x() + 100) / 100);
        return out;
    }
};

}  // namespace

TEST_F(LifeBarFixture, LoadingPublishesTheAnimationName) {
    EXPECT_EQ(gv::globals()->get("kLifeBarAnimationMove"), Value("kLifeBarAnimationMove"));
}

TEST_F(LifeBarFixture, EachLayerHoldsItsShareOfTheValue) {
    struct Case {
        double value;
        std::vector<double> fractions;
    };
    // Each layer takes up to 10 from the bottom up: 25 splits into 10, 10 and 5, which gives 1, 1
    // and 0.5. Values outside 0 to 30 show an empty or a full bar, yet value() must still report
    // them unchanged, as with -5 and 40.
    const Case cases[] = {
        {25, {1, 1, 0.5}}, {20, {1, 1, 0}}, {0, {0, 0, 0}},   {-5, {0, 0, 0}},
        {40, {1, 1, 1}},   {3, {0.3, 0, 0}}, {10, {1, 0, 0}}, {12, {1, 0.2, 0}},
    };
    auto bar = module->newLifeBar(options({{"initialValue", 25}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bar->setValue(c.value);
        const auto shown = fractions(*bar);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], c.fractions[i], 1e-9) << i;
        EXPECT_DOUBLE_EQ(*bar->value(), c.value);
    }
    // Without a layer value every value shows an empty first layer.
    auto flat = module->newLifeBar(options({{"barValue", 0}, {"initialValue", 25}}));
    EXPECT_NEAR(fractions(*flat)[0], 0, 1e-9);
}

TEST_F(LifeBarFixture, AnimatedChangesMoveTheLayersInTurn) {
    struct Case {
        double from, to;
        std::vector<std::string> moves;
    };
    // Rising values fill from the first layer up, falling ones empty from the last layer down.
    // From 25 to 15, layer 1 stays full and is placed at once, then layer 3 goes to 0 before layer
    // 2 drops to 0.5. A rise to 35 stops at three full layers.
    const Case cases[] = {
        {5, 25, {"1 1 animated", "2 1 animated", "3 0.5 animated", "done"}},
        {25, 15, {"1 1 at once", "3 0 animated", "2 0.5 animated", "done"}},
        {25, 5, {"3 0 animated", "2 0 animated", "1 0.5 animated", "done"}},
        // An equal value fills down.
        {25, 25, {"1 1 at once", "2 1 at once", "3 0.5 animated", "done"}},
        {0, 35, {"1 1 animated", "2 1 animated", "3 1 animated", "done"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        auto bar = module->newLifeBar(options({{"initialValue", c.from}, {"animation", recording()}}));
        // Drops whatever was recorded while the bar was being built, leaving just the moves of the
        // change under test.
        moves.clear();
        bar->setValue(c.to, true, function([this](const gv::Args&) {
                          // Writing to the same list as the moves shows that the completion comes
                          // after the last layer and is called once.
                          moves.push_back("done");
                          return Value();
                      }));
        EXPECT_EQ(moves, c.moves);
        bar->removeSelf();
    }
}

TEST_F(LifeBarFixture, TheBuiltInMoveTakesEachLayerAfterThePreviousOne) {
    auto bar = module->newLifeBar(options({{"initialValue", 5}, {"speed", 1}}));
    bool done = false;
    bar->setValue(25, true, function([&](const gv::Args&) {
                      done = true;
                      return Value();
                  }));
    const auto& layers = bar->fillImages();
    // Layer 1: 50 units in 50 ms; layer 2 waits for it.
    app.advance(34);
    EXPECT_GT(layers[0]->x(), -50);
    EXPECT_DOUBLE_EQ(layers[1]->x(), -100);
    // At 68 ms layer 1 has finished, and layer 2 has had less than 20 of the 100 ms it needs.
    app.advance(34);
    EXPECT_DOUBLE_EQ(layers[0]->x(), 0);
    EXPECT_LT(layers[1]->x(), -50);
    EXPECT_FALSE(done);
    // The remaining travel is 100 units for layer 2 and 50 for layer 3, so 200 ms more leaves room
    // for frames that end a little after a move does.
    app.advance(200);
    EXPECT_TRUE(done);
    const auto shown = fractions(*bar);
    EXPECT_DOUBLE_EQ(shown[1], 1);
    EXPECT_DOUBLE_EQ(shown[2], 0.5);
}

TEST_F(LifeBarFixture, AMoveWithoutASpeedTakes200Milliseconds) {
    auto bar = module->newLifeBar(options({{"speed", 0}}));
    bar->setValue(5, true);
    // The target for 5 out of 10 is x -50. At 184 ms the layer is still short of it, and at 217 ms
    // it must have arrived.
    app.advance(184);
    EXPECT_LT(bar->fillImages()[0]->x(), -50);
    app.advance(33);
    EXPECT_DOUBLE_EQ(bar->fillImages()[0]->x(), -50);
}

TEST_F(LifeBarFixture, ALaterValueOrStopEndsTheSequenceWithoutItsCompletion) {
    auto bar = module->newLifeBar(options({{"animation", recording(true)}}));
    // Discards completions from construction, so that index 0 below belongs to the first setValue.
    completions.clear();
    int done = 0;
    const auto count = function([&](const gv::Args&) {
        ++done;
        return Value();
    });
    bar->setValue(25, true, count);
    // Layer 1 has been asked to move and its completion is held, so the sequence cannot have gone
    // on to layer 2.
    ASSERT_EQ(completions.size(), 1u);
    const Value first = completions[0];
    // This change counts down from the recorded 25, although no completion of the first sequence
    // has arrived; that is why it begins with layer 3.
    bar->setValue(5, true, count);
    const auto asked = moves.size();
    first.call();  // the first sequence's layer arrives late: nothing follows from it
    EXPECT_EQ(moves.size(), asked);
    // Calling the newest completion makes the bar ask for the next layer, which stores a new
    // completion at the back. Three calls thus take the sequence through layers 3, 2 and 1 and
    // then end it.
    for (int step = 0; step < 3; ++step) completions.back().call();
    EXPECT_EQ(std::vector<std::string>(moves.end() - 3, moves.end()),
              (std::vector<std::string>{"3 0 animated", "2 0 animated", "1 0.5 animated"}));
    // One call in total: the second sequence finished, while the replaced one must never report
    // completion.
    EXPECT_EQ(done, 1);

    // With the built-in move, stop leaves the layers where they are and the completion uncalled.
    auto moving = module->newLifeBar(options());
    moving->setValue(30, true, count);
    app.advance(50);
    moving->stop();
    const double held = moving->fillImages()[0]->x();
    app.advance(1000);
    EXPECT_DOUBLE_EQ(moving->fillImages()[0]->x(), held);
    EXPECT_EQ(done, 1);
}

TEST_F(LifeBarFixture, AnUnknownAnimationRecordsValuesAndMovesNothing) {
    auto bar = module->newLifeBar(options({{"animation", "wobble"}}));
    bar->setValue(25, false);
    EXPECT_DOUBLE_EQ(*bar->value(), 25);
    // The layers remain at x 0, where an untouched image stands, even though an empty or partly
    // filled layer would be further left.
    for (const auto& layer : bar->fillImages()) EXPECT_DOUBLE_EQ(layer->x(), 0);
}

TEST_F(LifeBarFixture, TheInsetsEnterWithTheOppositeSigns) {
    auto bar = module->newLifeBar(
        options({{"fillInset", Table::of({{"left", 5}, {"top", 3}, {"right", 7}, {"bottom", 2}})},
                 {"orientation", Table::of({{"x", 0}, {"y", -1}})}}));
    // The start takes left and top as they are, and the end takes right and bottom negated.
    // Filling upwards also starts one layer height lower, so initialY is 3 + 20 = 23. A loading
    // bar uses the reverse signs: a left inset of 5 counts as -5 there.
    const auto& t = bar->travel();
    EXPECT_DOUBLE_EQ(t.initialX, 5);
    EXPECT_DOUBLE_EQ(t.finalX, -7);
    EXPECT_DOUBLE_EQ(t.initialY, 3 + 20);
    EXPECT_DOUBLE_EQ(t.finalY, -2);
}

TEST_F(LifeBarFixture, TheDefaultMasksAreTheLibrarysOwnPictures) {
    auto plain = module->newLifeBar(options());
    // The options name no mask, so these sizes come from the defaults, which differ between the
    // plain bar and the labelled one.
    ASSERT_NE(plain->fillGroup()->mask(), nullptr);
    EXPECT_DOUBLE_EQ(plain->fillGroup()->mask()->width(), 120);
    EXPECT_DOUBLE_EQ(plain->fillGroup()->mask()->height(), 16);
    auto labeled = module->newLabeled(options());
    ASSERT_NE(labeled->fillGroup()->mask(), nullptr);
    EXPECT_DOUBLE_EQ(labeled->fillGroup()->mask()->width(), 200);
    EXPECT_DOUBLE_EQ(labeled->fillGroup()->mask()->height(), 20);
    EXPECT_FALSE(app.printedContaining("WARNING"));
}

TEST_F(LifeBarFixture, TheLabelCountsFromNoneToTheValueOverTheTotal) {
    auto bar = module->newLabeled(options({{"totalValue", 5}, {"barValue", 1}}));
    // Reads the text afresh on each call, so the same lambda can follow the label while it counts.
    const auto text = [&] { return bar->label()->displayObject()->get("text").asString(); };
    EXPECT_EQ(text(), "0/5");
    // The total is written into the format when the bar is built, which leaves a single conversion
    // for the counting value.
    EXPECT_EQ(bar->labelFormat(), "%d/5");
    // As a child of the bar, the label moves with it and is removed with it.
    EXPECT_EQ(bar->label()->displayObject()->parent(), bar);
    bar->setValue(3, true);
    // Only changes of text are kept, so the result doesn't depend on how many frames each number
    // stays up. It does show a number that is skipped or counted twice.
    std::vector<std::string> shown{text()};
    for (int frame = 0; frame < 60; ++frame) {
        app.stepFrame();
        if (text() != shown.back()) shown.push_back(text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0/5", "1/5", "2/5", "3/5"}));
    EXPECT_DOUBLE_EQ(*bar->value(), 3);
    // Without animation the label jumps straight to the value, here downwards.
    bar->setValue(1);
    EXPECT_EQ(text(), "1/5");
}

TEST_F(LifeBarFixture, TheLabelFormatJoinsTheValuesFormatAndTheTotalsText) {
    struct Case {
        const char* labelFormat;
        const char* valueFormat;
        const char* totalFormat;
        double total;
        std::string shown;  // for the value 3, or the error's text
    };
    // The first %s takes the value's format and the second the total already turned into text: "%s
    // of %s" with "%02d" and 7.25 as "%.1f" becomes "%02d of 7.2", and the value 3 then gives "03
    // of 7.2". Percent signs must survive both passes, as in "3%/80%". Too few conversions, too
    // many, or one that is not %s are refused.
    const Case cases[] = {
        {"%s/%s", "%d", "%d", 5, "3/5"},
        {"%s of %s", "%02d", "%.1f", 7.25, "03 of 7.2"},
        {"%s%%/%s", "%d", "%d%%", 80, "3%/80%"},
        {"%s", "%d", "%d", 5,
         "ERROR : GVLifeBar : newLabeled - labelFormat \"%s\" must hold exactly two %s conversions"},
        {"%s/%s/%s", "%d", "%d", 5,
         "ERROR : GVLifeBar : newLabeled - labelFormat \"%s/%s/%s\" must hold exactly two %s "
         "conversions"},
        {"%d/%s", "%d", "%d", 5,
         "ERROR : GVLifeBar : newLabeled - labelFormat \"%d/%s\" must hold exactly two %s "
         "conversions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labelFormat);
        std::string shown;
        const std::string error = widget_fixtures::errorOf([&] {
            auto bar = module->newLabeled(options({{"totalValue", c.total},
                                                   {"labelFormat", c.labelFormat},
                                                   {"valueLabelFormat", c.valueFormat},
                                                   {"totalLabelFormat", c.totalFormat},
                                                   {"initialValue", 3}}));
            shown = bar->label()->displayObject()->get("text").asString();
        });
        // When construction fails, shown stays empty and the error text is compared instead, so
        // one table serves both outcomes.
        EXPECT_EQ(error.empty() ? shown : error, c.shown);
    }
    // A value format that is no number format fails the counting text's own check.
    EXPECT_NE(widget_fixtures::errorOf([&] {
                  module->newLabeled(options({{"valueLabelFormat", "%s"}}));
              }).find("ERROR : GVText : newUpdatableText"),
              std::string::npos);
}

TEST_F(LifeBarFixture, OneLayerAndItsReferencePointAreRequired) {
    // The message names the constructor that was used: "new" for the plain bar and "newLabeled"
    // for the labelled one.
    EXPECT_EQ(widget_fixtures::errorOf(
                  [&] { module->newLifeBar(options({{"fillImages", Table::make()}})); }),
              "ERROR : GVLifeBar : new - the option fillImages must hold one layer at least");
    EXPECT_EQ(widget_fixtures::errorOf(
                  [&] { module->newLabeled(options({{"fillReferencePoint", Value()}})); }),
              "ERROR : GVLifeBar : newLabeled - the option fillReferencePoint is required");
}

TEST_F(LifeBarFixture, LifeBarsAtHalf) {
    app.enableDisplay(960, 640);
    // Layers the size of the library's life-bar window (120 x 16), at 15 of 30: the first full,
    // the second half over it, the third empty.
    const auto layers = Table::list({picture("fill", 120, 16), picture("fill2", 120, 16),
                                     picture("fill3", 120, 16)});
    // At 15 the first layer is full and the second stands half a width to the left, at x -60. The
    // window covers 180 to 300 on screen, so the second layer ends at 240.
    auto bar = module->newLifeBar(Table::of({{"fillImages", layers},
                                             {"fillReferencePoint", "center"},
                                             {"barValue", 10},
                                             {"backgroundImage", picture("frame", 126, 22)},
                                             {"x", 240},
                                             {"y", 120}}));
    bar->setValue(15, true);
    auto labeled = module->newLabeled(
        Table::of({{"fillImages", Table::list({picture("fill", 200, 20)})},
                   {"fillReferencePoint", "center"},
                   {"barValue", 10},
                   {"totalValue", 10},
                   {"backgroundImage", picture("frame", 206, 26)},
                   {"x", 240},
                   {"y", 180}}));
    // Half of a 200 wide fill in a window from 140 to 340 also ends at 240: 150 lies on the fill
    // and 330 on the frame behind it.
    labeled->setValue(5, true);
    app.advance(300);
    const auto file = app.writeFrame("life-bars-half.png");
    SCOPED_TRACE(file.string());
    app.drawFrame();
    EXPECT_EQ(labeled->label()->displayObject()->get("text"), Value("5/10"));
    // The second layer lies over the first, so its colour shows at 200; at 270 and 290, past its
    // end, the full first layer is seen.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(200, 120), widget_fixtures::kFillSecond));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(270, 120), widget_fixtures::kFill));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(290, 120), widget_fixtures::kFill));
    // The window's rounded end shows the frame at its corner.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(181, 113), widget_fixtures::kFrame));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(150, 180), widget_fixtures::kFill));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(330, 180), widget_fixtures::kFrame));
}
