// The level bar, page marker, state image and styled views of GVStyle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StyleFixture.hpp"
#include "gvkit/GVAudio.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/LevelBar.hpp"
#include "gvkit/PageMarker.hpp"
#include "gvkit/Parallax.hpp"
#include "gvkit/ScrollList.hpp"
#include "gvkit/StateImage.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Text.hpp"
#include "platform/widget/ScrollView.hpp"

using gv::LevelBar;
using gv::Table;
using gv::TablePtr;
using gv::Value;
using platform::Runtime;
using style_fixtures::errorOf;
using style_fixtures::Pixel;
using style_fixtures::StyleFixture;

namespace {

// These match the solid colours of the PNGs written in the fixture, so a pixel read back from the
// screen can be compared exactly and tells which image covers that point.
constexpr Pixel kFrame{90, 90, 90, 255};
constexpr Pixel kFill{60, 200, 80, 255};
constexpr Pixel kDot{150, 150, 150, 255};
constexpr Pixel kDotOver{250, 210, 40, 255};

// A default sheet with a white caption, a bar of 100 x 16 whose 96 x 12 fill is masked to the
// inside of the frame, and page dots of 8 x 8; sounds "fill" and "ding" on the recording audio.
struct MarkerFixture : StyleFixture {
    // Bound before the constructor body runs, which is possible because `app` belongs to the base
    // fixture and is already built by then.
    platform::RecordingAudioBackend& device = app.audio();

    MarkerFixture() {
        const auto root = app.temporaryDirectory();
        fixtures::writePng(root / "Sheets/bar.png", 100, 16, fixtures::solid(90, 90, 90));
        fixtures::writePng(root / "Sheets/fill.png", 96, 12, fixtures::solid(60, 200, 80));
        fixtures::writePng(root / "Sheets/barmask.png", 96, 12, fixtures::solid(255, 255, 255));
        fixtures::writePng(root / "Sheets/dot.png", 8, 8, fixtures::solid(150, 150, 150));
        fixtures::writePng(root / "Sheets/dotOver.png", 8, 8, fixtures::solid(250, 210, 40));
        // The key 1 in each section is the style used when the options name none. The style
        // "noFrame" points at Sheets/none.png, which is not written above, so that building it
        // fails on its background.
        style->configureDefaultStyleSheet(Table::of(
            {{"text", Table::of({{1, Table::of({{"size", 12},
                                                {"color", Table::list({255, 255, 255, 255})}})}})},
             {"levelBar",
              Table::of({{1, Table::of({{"text", 1},
                                        {"background", image("Sheets/bar.png", 100, 16)},
                                        {"fill", image("Sheets/fill.png", 96, 12)},
                                        {"mask", "Sheets/barmask.png"}})},
                         {"noFrame", Table::of({{"text", 1},
                                                {"background", image("Sheets/none.png", 10, 10)},
                                                {"fill", image("Sheets/fill.png", 96, 12)}})}})},
             {"pageMarker",
              Table::of({{1, Table::of({{"defaultImage", image("Sheets/dot.png", 8, 8)},
                                        {"overImage", image("Sheets/dotOver.png", 8, 8)}})}})}}));
        // Both globals are set before the audio module is required, so its sound table is in place
        // whenever the module reads it.
        gv::setGlobal("configGVSettingsFile", Table::make());
        gv::setGlobal(
            "configGVAudio",
            Table::of({{"fill", Table::of({{"file", "fill.wav"}, {"groups", Table::make()}})},
                       {"ding", Table::of({{"file", "ding.wav"}, {"groups", Table::make()}})}}));
        platform::require("gvkit.GVAudio");
    }
    static TablePtr image(const char* file, double width, double height) {
        return Table::of({{"name", file}, {"width", width}, {"height", height}});
    }
    // A bar whose fill runs from -96 (hidden) to 0 (the whole bar).
    std::shared_ptr<LevelBar> bar(TablePtr options = Table::make()) {
        // Limits passed in by the caller win, and missing ones are written into the caller's own
        // table. The default argument is evaluated on each call, so bars made without options do
        // not share a table. With these limits a percentage p puts the fill at -96 + 0.96 * p: 50
        // gives -48 and 100 gives 0.
        if (!options->has("minX")) options->set("minX", -96);
        if (!options->has("maxX")) options->set("maxX", 0);
        return style->newLevelBar(options);
    }
    static std::string caption(const LevelBar& b) {
        // The label must really be a Text: the cast gives null for any other type, and the result
        // is dereferenced unchecked.
        return std::dynamic_pointer_cast<platform::Text>(b.levelTextLabel())->text();
    }
    // The channel playing a file, 0 when none does.
    int channelOf(const std::string& file) const {
        // Channels count from 1, which leaves 0 free to mean that nothing plays the file. When
        // several channels play it, the lowest is returned.
        for (int c = 1; c <= device.channelCount(); ++c) {
            if (device.fileOn(c) == file) return c;
        }
        return 0;
    }
};

}  // namespace

TEST_F(MarkerFixture, ANewBarShowsLevelOneEmptyAndQueuesWhatComesInTheSameFrame) {
    const auto b = bar();
    // The level is padded to two digits, so 1 reads "01" while 12 stays as it is.
    EXPECT_EQ(caption(*b), "LEVEL 01");
    EXPECT_EQ(b->levelString(12), "LEVEL 12");
    EXPECT_DOUBLE_EQ(b->fill()->x(), -96);
    EXPECT_EQ(b->fill()->property("minX"), Value(-96));
    // With no x or y in the options the bar lands at the centre of the 480 x 320 screen.
    EXPECT_DOUBLE_EQ(b->x(), 240);
    EXPECT_DOUBLE_EQ(b->y(), 160);
    // The caption ends where the frame begins, less the offset; the frame hangs 3 units lower.
    const auto text = b->levelTextLabel()->contentBounds();
    // Child 1 of the bar is its frame; the display test below relies on the same order.
    const auto frame = b->children()[1]->contentBounds();
    EXPECT_NEAR(frame.xMin - text.xMax, 5, 1e-9);
    EXPECT_NEAR(frame.centre().y - text.centre().y, -3, 1e-9);
    EXPECT_EQ(b->levelTextLabel()->property("referencePoint"), Value("centerRight"));

    // Creating a bar starts an initial fill that ends only on the next frame. Until then the bar
    // is busy, so the request below waits in the buffer and the percentage stays at 0.
    EXPECT_TRUE(b->isBusy());
    b->setPercentComplete(50);
    EXPECT_EQ(b->actionBuffer().size(), 1u);
    EXPECT_EQ(b->currentPercent(), 0);
    app.stepFrame();  // the initial fill completes and the queued one starts
    EXPECT_TRUE(b->actionBuffer().empty());
    // The percentage is the target of the fill that has started, not its position: it reads 50
    // here although the fill has yet to travel to -48.
    EXPECT_EQ(b->currentPercent(), 50);
    // 50 points from 0: 600 ms from the frame it started on.
    app.advance(583);
    // A rising fill takes 12 ms per point, so 50 points need 600 ms. At 583 ms it is under way,
    // strictly between the empty position and the half, and the 17 ms that follow complete it.
    EXPECT_TRUE(b->isBusy());
    EXPECT_GT(b->fill()->x(), -96);
    EXPECT_LT(b->fill()->x(), -48);
    app.advance(17);
    EXPECT_FALSE(b->isBusy());
    EXPECT_DOUBLE_EQ(b->fill()->x(), -48);
    // Down to 20: a jump on the next frame.
    b->setPercentComplete(20);
    // A falling request takes no travel time, but its completion still waits for a frame. The
    // expected position is -96 + 19.2 = -76.8.
    app.stepFrame();
    EXPECT_FALSE(b->isBusy());
    EXPECT_NEAR(b->fill()->x(), -96 + 0.2 * 96, 1e-9);
}

TEST_F(MarkerFixture, RequestsRunInOrderOneCompletionAtATime) {
    const auto b = bar();
    // Lets the initial fill finish, so that the first request below starts at once instead of
    // being queued.
    app.stepFrame();
    std::vector<std::string> log;
    std::vector<double> percents;
    // Samples the target once per frame and keeps it only when it changes, which turns the run
    // into a list of targets in order. A target that came and went between two samples would be
    // missed.
    const auto followPercents = app.runtime().addFrameStep(platform::FramePhase::Draw, [&] {
        if (percents.empty() || percents.back() != *b->currentPercent()) {
            percents.push_back(*b->currentPercent());
        }
    });
    // Three requests during one fill run one after another.
    b->setPercentComplete(10);
    b->setPercentComplete(30);
    b->setPercentComplete(60);
    b->setPercentComplete(90);
    // The four fills cover 90 points in total, 1080 ms at 12 ms each, so 2000 ms leaves room for
    // the frames between them. The list starts with 10, not 0, because the first request took
    // effect before the first sample.
    app.advance(2000);
    EXPECT_EQ(percents, (std::vector<double>{10, 30, 60, 90}));
    EXPECT_FALSE(b->isBusy());

    // A waiting request with its own callback runs it instead of taking the next one, which
    // waits for the next completion of a request without a callback.
    percents.clear();
    // The drop to 0 has no callback, so its completion takes the request for 10 from the buffer.
    // That one completes by running its callback and takes nothing, which leaves 20 waiting while
    // the bar is idle.
    b->setPercentComplete(0);
    b->setPercentComplete(10, [&] { log.push_back("B done"); });
    b->setPercentComplete(20);
    app.advance(1000);
    EXPECT_EQ(log, std::vector<std::string>{"B done"});
    EXPECT_EQ(b->currentPercent(), 10);
    EXPECT_EQ(b->actionBuffer().size(), 1u);
    EXPECT_FALSE(b->isBusy());
    // The bar is idle, so 15 starts at once, ahead of the older 20 in the buffer. It has no
    // callback, so its completion takes 20, and the bar ends there rather than at 15.
    b->setPercentComplete(15);
    app.advance(1000);
    EXPECT_EQ(b->currentPercent(), 20);
    EXPECT_TRUE(b->actionBuffer().empty());
    // The step captures locals of this test by reference, so it has to be removed before they go
    // out of scope.
    app.runtime().removeFrameStep(followPercents);
}

TEST_F(MarkerFixture, ALevelUpFillsUpShowsTheLevelAndStartsAgainEmpty) {
    const auto b = bar();
    app.stepFrame();
    b->setPercentComplete(40);
    app.advance(1000);
    // What each frame left: the caption and where the fill stands.
    std::map<std::uint64_t, std::pair<std::string, double>> frames;
    // Running in the draw phase, the step records what a frame ends up showing, after the callback
    // of the level up has run in that same frame.
    const auto follow = app.runtime().addFrameStep(platform::FramePhase::Draw, [&] {
        frames[app.runtime().frameNumber()] = {caption(*b), b->fill()->x()};
    });
    // The start value of -1 makes the time check below fail if the callback never runs.
    double levelledAt = -1;
    std::uint64_t levelledFrame = 0;
    const double start = app.runtime().getTimer();
    b->levelUp(5, [&] {
        levelledAt = app.runtime().getTimer();
        levelledFrame = app.runtime().frameNumber();
    });
    app.advance(1000);
    app.runtime().removeFrameStep(follow);
    // 60 points: 720 ms, on the first frame that reaches them.
    EXPECT_GE(levelledAt - start, 720);
    EXPECT_LT(levelledAt - start, 720 + Runtime::kFrameMs);
    // That frame shows the full bar and the new level; the next one the empty bar.
    using Shown = std::pair<std::string, double>;
    // Indexing the map with a frame that was not recorded inserts an empty caption and 0, so a
    // missing frame fails the comparison instead of crashing.
    EXPECT_EQ(frames[levelledFrame - 1].first, "LEVEL 01");
    // The positions are compared exactly: the fill must end on its limits, 0 and -96, and not
    // merely near them.
    EXPECT_EQ(frames[levelledFrame], (Shown{"LEVEL 05", 0}));
    EXPECT_EQ(frames[levelledFrame + 1], (Shown{"LEVEL 05", -96}));
    EXPECT_FALSE(b->isBusy());
    EXPECT_EQ(b->currentPercent(), 0);
}

TEST_F(MarkerFixture, TheBarSoundPlaysWhileFillingAndTheLevelSoundWhenFull) {
    const auto b = bar();
    // The initial fill has to be over, otherwise the level up would be queued and no sound would
    // be playing when the channel is looked up right after the call.
    app.stepFrame();
    LevelBar::LevelUpRequest up;
    up.level = 2;
    up.sound = "ding";
    up.soundVolume = 0.8;
    up.barSound = "fill";
    up.barSoundVolume = 0.5;
    b->levelUp(up);
    // The number is kept because the lookup by file finds nothing once the channel has stopped,
    // and the check for the halt call below needs it.
    const int filling = channelOf("fill.wav");
    ASSERT_GT(filling, 0);
    EXPECT_DOUBLE_EQ(device.gain(filling), 0.5);
    // From empty to full is 100 points, exactly 1200 ms, so the level sound has just begun here.
    app.advance(1200);
    const int ding = channelOf("ding.wav");
    ASSERT_GT(ding, 0);
    EXPECT_DOUBLE_EQ(device.gain(ding), 0.8);
    EXPECT_EQ(channelOf("fill.wav"), 0);  // stopped once the bar was full
    // The recorded call shows that the bar stopped the sound itself; the file being gone from its
    // channel could also mean that it had played out.
    EXPECT_THAT(device.calls(), testing::Contains("halt " + std::to_string(filling)));

    // One entry per fill that played a sound, repeats included; the level sound is no fill's.
    LevelBar::FillRequest fill;
    // The second of these requests is queued behind the first; together they cover 60 points, 720
    // ms. With the bar sound of the level up that makes three entries, and "ding" is not among
    // them.
    fill.percent = 30;
    fill.sound = "fill";
    b->setPercentComplete(fill);
    fill.percent = 60;
    b->setPercentComplete(fill);
    app.advance(1000);
    EXPECT_EQ(b->sounds(), (std::vector<std::string>{"fill", "fill", "fill"}));
}

TEST_F(MarkerFixture, PauseHoldsTheFillAndItsSoundStopEndsEverything) {
    const auto b = bar();
    app.stepFrame();
    LevelBar::FillRequest fill;
    fill.percent = 50;
    fill.sound = "fill";
    b->setPercentComplete(fill);
    app.advance(300);
    b->pause();
    const double held = b->fill()->x();
    const int channel = channelOf("fill.wav");
    // Looked up after the pause: a paused channel still reports its file, so it can be told from a
    // stopped one.
    EXPECT_TRUE(device.isPaused(channel));
    app.advance(1000);
    EXPECT_DOUBLE_EQ(b->fill()->x(), held);
    EXPECT_TRUE(b->isBusy());
    b->resume();
    EXPECT_FALSE(device.isPaused(channel));
    // The fill had 300 of its 600 ms behind it when paused, and the second spent paused does not
    // count, so 320 ms more are enough to finish it.
    app.advance(320);
    EXPECT_FALSE(b->isBusy());

    // Stop drops the queue and the busy state; the fill stays where it was and later requests
    // run at once.
    b->setPercentComplete(90);
    b->setPercentComplete(10);
    app.advance(100);
    b->stop();
    EXPECT_FALSE(b->isBusy());
    EXPECT_TRUE(b->actionBuffer().empty());
    const double stopped = b->fill()->x();
    app.advance(1000);
    EXPECT_DOUBLE_EQ(b->fill()->x(), stopped);
    b->setPercentComplete(100);
    // Busy right after the call, with no frame in between: the stop left nothing behind that would
    // make this request wait.
    EXPECT_TRUE(b->isBusy());
    app.advance(1000);
    EXPECT_DOUBLE_EQ(b->fill()->x(), 0);
}

TEST_F(MarkerFixture, WithoutLimitsTheFillNeverMovesAndBrokenImagesSayWhich) {
    // Built directly and not through the helper, which would add the limits. The request is
    // accepted, but with no range to travel the fill stays at 0.
    const auto still = style->newLevelBar(Table::make());
    app.stepFrame();
    still->setPercentComplete(80);
    app.advance(1500);
    EXPECT_DOUBLE_EQ(still->fill()->x(), 0);

    // The message has two lines, the failing component first and then the image that caused it.
    EXPECT_EQ(errorOf([&] {
                  style->newLevelBar(Table::of({{"style", "noFrame"}}));
              }),
              "ERROR : GVStyle : newLevelBar - Cant find level bar background\n"
              "ERROR : GVStyle : newImage - cant find image Sheets/none.png");
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the message and leaves the rest open. The level format is rejected when the bar
    // is created, not when a level is first shown.
    EXPECT_EQ(errorOf([&] {
                  bar(Table::of({{"levelStringFormat", "LEVEL %s"}}));
              }).rfind("ERROR : GVStyle : newLevelBar", 0),
              0u);
}

TEST_F(MarkerFixture, APageMarkerMovesItsCurrentDotOntoAPage) {
    const auto none = style->newPageMarker(Table::make());
    EXPECT_TRUE(none->markers().empty());
    ASSERT_TRUE(none->currentMarker());
    // Without a page count there are no dots, yet the current marker exists. Index 1 then names no
    // page, so the marker stays where it was.
    none->setIndex(1);
    EXPECT_DOUBLE_EQ(none->currentMarker()->x(), 0);
    // Without a y it sits on the bottom edge of the visible screen.
    EXPECT_NEAR(none->contentBounds().centre().y, 320, 1e-9);

    const auto four = style->newPageMarker(Table::of({{"pageNumber", 4}, {"y", 200}}));
    ASSERT_EQ(four->markers().size(), 4u);
    // Being the last child puts the current dot in front of the page dots, so it hides the one it
    // stands on.
    EXPECT_EQ(four->children().back(), four->currentMarker());
    EXPECT_NEAR(four->contentBounds().centre().x, 240, 1e-9);
    struct Case {
        double index;
        double x;  // of the current dot afterwards, in the group
    };
    // Dots stand 10 units apart from 0, so page 3 is at 20 and page 4 at 30. The cases share one
    // marker and their order matters: 5 and 0 lie outside the four pages and leave it at the 20
    // set by the case before. Page 4 then moves it away, so that 1.5 landing on 0 shows a real
    // move to page 1.
    for (const auto& c : {Case{3, 20}, Case{5, 20}, Case{0, 20}, Case{4, 30}, Case{1.5, 0}}) {
        four->setIndex(c.index);
        EXPECT_DOUBLE_EQ(four->currentMarker()->x(), c.x) << c.index;
        EXPECT_DOUBLE_EQ(four->currentMarker()->y(), 0) << c.index;
    }
}

TEST_F(MarkerFixture, ALevelBarHalfFullBesideAPageMarker) {
    // Switched on before the widgets are created; this is the test here that reads pixels back.
    app.enableDisplay();
    auto b = bar(Table::of({{"x", 240}, {"y", 120}}));
    auto pages = style->newPageMarker(Table::of({{"pageNumber", 4}, {"y", 200}}));
    pages->setIndex(2);
    app.stepFrame();
    b->setPercentComplete(50);
    // Half the bar takes 600 ms, so the fill is at rest at -48 when the picture is taken.
    app.advance(700);
    app.writeFrame("levelbar-pagemarker.png");

    // The frame, then the fill over its left half, cut to the mask.
    const auto frame = b->children()[1]->contentBounds();
    const double middle = frame.centre().x;
    const double y = frame.centre().y;
    // The fill is as wide as the mask, 96 units, and shifted left by 48, so inside the mask it
    // covers the left half and ends at the middle. The points 24 units either side lie well within
    // each half.
    EXPECT_EQ(app.pixelAt(middle - 24, y), kFill);
    EXPECT_EQ(app.pixelAt(middle + 24, y), kFrame);
    EXPECT_EQ(app.pixelAt(frame.xMin + 1, frame.yMin + 0.5), kFrame);
    // The 96 x 12 mask leaves a border of 2 units on each side of the 100 x 16 frame. The shifted
    // fill reaches 46 units beyond the left edge, so without the mask this point would show its
    // colour.
    EXPECT_EQ(app.pixelAt(frame.xMin + 0.5, y), kFrame);  // the fill is masked off the edge
    // The second of four dots holds the current one.
    const auto& dots = pages->markers();
    const auto second = dots[1]->contentBounds().centre();
    EXPECT_EQ(app.pixelAt(second.x, second.y), kDotOver);
    const auto first = dots[0]->contentBounds().centre();
    EXPECT_EQ(app.pixelAt(first.x, first.y), kDot);
    // The caption is drawn in white left of the bar.
    const auto text = b->levelTextLabel()->contentBounds();
    bool white = false;
    // Walks the middle line of the caption in half units and stops at the first pure white pixel.
    // One is enough, since glyph edges blend with the background and the gaps between letters show
    // none.
    for (double x = text.xMin; x < text.xMax && !white; x += 0.5) {
        white = app.pixelAt(x, text.centre().y) == Pixel{255, 255, 255, 255};
    }
    EXPECT_TRUE(white);
}

TEST_F(MarkerFixture, AStateImageShowsTheFrameOfItsState) {
    for (const bool debug : {true, false}) {
        // Set before the image is created, so each round builds it under its own debug setting;
        // the frames must come out the same in both.
        gv::setGlobal("configGV", Table::of({{"debug", debug}}));
        const auto image = style->newStateImage(Table::of(
            {{"imageSheet", kSheetImage},
             {"sheetInfo", kSheetInfo},
             {"states",
              Table::of({{"off", "button"}, {"on", "buttonOver"}, {1, "tile"}, {"1", "corner"}})},
             {"initialState", "on"}}));
        ASSERT_TRUE(image) << debug;
        EXPECT_EQ(image->imageState(), Value("on"));
        EXPECT_EQ(image->sheetFrame(), 3u) << debug;  // "buttonOver"
        // The number 1 and the string "1" are different states, mapped above to "tile" and
        // "corner". Treating the key as text would show the wrong frame for one of them.
        image->setState(1);
        EXPECT_EQ(image->sheetFrame(), 7u) << debug;  // "tile"
        image->setState("1");
        EXPECT_EQ(image->sheetFrame(), 4u) << debug;  // "corner"
        EXPECT_EQ(image->imageState(), Value("1"));
        // A state that was not declared is ignored without an error, and the image keeps the state
        // it had.
        image->setState("unknown");
        EXPECT_EQ(image->imageState(), Value("1"));
        // Every state has a sequence of its own.
        std::vector<std::string> names;
        for (const Value& state : {Value("off"), Value("on"), Value(1), Value("1")}) {
            names.push_back(image->sequenceOf(state));
        }
        // Finding repeats needs equal names side by side, hence the sort. The likeliest clash is
        // between 1 and "1", which look alike once turned into a name.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << debug;
    }
    EXPECT_EQ(
        errorOf([&] {
            style->newStateImage(Table::of({{"imageSheet", kSheetImage},
                                            {"sheetInfo", kSheetInfo},
                                            {"states", Table::of({{"gone", "nothing"}})}}));
        }),
        "ERROR : GVStyle : newStateImage - the frame \"nothing\" of the state \"gone\" is not "
        "in the sheet");
    // The states are demanded even though the sheet is missing as well, so their absence is what
    // gets reported.
    EXPECT_EQ(errorOf([&] { style->newStateImage(Table::make()); }),
              "ERROR : GVStyle : newStateImage - the option states (state to frame name) is "
              "required");
}

TEST_F(MarkerFixture, TheTableViewStyleHoldsOverTheCallersSpacing) {
    const auto sheet =
        Table::of({{"tableView", Table::of({{"list", Table::of({{"orientation", "vertical"},
                                                                {"yOffset", 25},
                                                                {"topBorder", 10},
                                                                {"maskX", 3},
                                                                {"maskY", 4}})},
                                            {"odd", Table::of({{"orientation", "diagonal"}})}})}});
    // The table is kept in a variable because the call rewrites it in place, and the checks below
    // read the result from it.
    const auto options =
        Table::of({{"style", "list"},
                   {"styleSheet", sheet},
                   {"numItems", 3},
                   {"x", 200},
                   {"y", 150},
                   {"xOffset", 99},
                   {"yOffset", 99},
                   {"itemCallback", gv::makeFunction([](const gv::Args&) {
                        return Value(platform::display::newRect(nullptr, 0, 0, 40, 20));
                    })}});
    const auto list = style->newTableView(options);
    ASSERT_TRUE(list);
    EXPECT_EQ(options->get("yOffset"), Value(25));
    EXPECT_TRUE(options->get("xOffset").isNil());  // the style has none: the caller's goes too
    // The position given as x and y is handed on as the centre of the list.
    EXPECT_EQ(options->get("centerX"), Value(200));
    EXPECT_EQ(options->get("centerY"), Value(150));
    EXPECT_DOUBLE_EQ(list->maskX(), 3);
    EXPECT_DOUBLE_EQ(list->maskY(), 4);
    // Items go down the screen, 2 x 25 apart.
    const auto items = list->getItems();
    ASSERT_EQ(items.size(), 3u);
    // Each item is 20 high and the offset counts on both sides of it, so neighbours lie 20 + 50 =
    // 70 apart.
    EXPECT_DOUBLE_EQ(items[1]->y() - items[0]->y(), 20 + 2 * 25);
    EXPECT_DOUBLE_EQ(items[1]->x(), items[0]->x());

    EXPECT_EQ(errorOf([&] {
                  style->newTableView(Table::of({{"style", "odd"}, {"styleSheet", sheet}}));
              }),
              "ERROR : GVStyle : newTableView - the orientation of a table view style is "
              "\"horizontal\" or \"vertical\", not \"diagonal\"");
}

TEST_F(MarkerFixture, TheScrollViewAndParallaxStylesReachTheirComponents) {
    const auto sheet = Table::of(
        {{"scrollView", Table::of({{1, Table::of({{"hideBackground", true},
                                                  {"bgColor", Table::list({1, 2, 3})}})}})},
         {"parallax", Table::of({{1, Table::of({{"layers", Table::make()}})}})}});
    const auto options =
        Table::of({{"styleSheet", sheet}, {"width", 200}, {"maskFile", "mine.png"}});
    const auto view = style->newScrollView(options);
    ASSERT_TRUE(view);
    // The width comes from the caller, while the height, which neither the options nor the style
    // gives, falls back to the 320 of the screen.
    EXPECT_DOUBLE_EQ(view->viewWidth(), 200);
    EXPECT_DOUBLE_EQ(view->viewHeight(), 320);
    EXPECT_EQ(options->get("hideBackground"), Value(true));
    EXPECT_TRUE(options->get("maskFile").isNil());  // the style's word holds, absent or not
    EXPECT_EQ(options->get("top"), Value(0));

    // The sheet has a parallax style 1 only. A style that was asked for and not found is an error,
    // with no fallback to the default.
    EXPECT_EQ(errorOf([&] {
                  style->newParallax(Table::of({{"styleSheet", sheet}, {"style", 2}}));
              }),
              "ERROR : GVStyle : newParallax - Style ID 2 gave rise to non-table style nil");
}

TEST_F(MarkerFixture, AParallaxStyleBuildsItsLayerStackOnTheStage) {
    // Two looping layers of 100-unit cells: the near one moves with the motion, the far one at
    // half.
    const auto layer = [](double factor) {
        // The image is a function, so each call makes a new rectangle and the cell can be built
        // more than once.
        const auto cell = Table::of({{"image", gv::makeFunction([](const gv::Args&) {
                                          return Value(platform::Rect::create(100, 100));
                                      })}});
        return Table::of({{"images", Table::list({Table::list({cell})})},
                          {"width", 100},
                          {"height", 100},
                          {"velocityFactor", factor}});
    };
    // Kept by name so that the group written into this very table can be checked after the build.
    const auto near = layer(1);
    const auto styleTable =
        Table::of({{"layers", Table::list({near, layer(0.5)})}, {"velocity", 3}});
    const auto sheet = Table::of({{"parallax", Table::of({{"sky", styleTable}})}});

    const auto parallax = style->newParallax(Table::of({{"styleSheet", sheet}, {"style", "sky"}}));
    ASSERT_TRUE(parallax);
    EXPECT_EQ(parallax->parent(), platform::display::stageGroup());
    ASSERT_EQ(parallax->layers().size(), 2u);
    // The style itself was completed in place: its own velocity kept, the direction added, each
    // layer given its group.
    EXPECT_DOUBLE_EQ(parallax->velocity(), 3);
    ASSERT_TRUE(styleTable->table("orientation"));
    // The fallback of 0 differs from the expected -1, so a direction without an x cannot pass.
    EXPECT_EQ(styleTable->table("orientation")->numberOr("x", 0), -1);
    EXPECT_EQ(near->get("group").toObject<platform::Group>(), parallax->layers()[0]->group());

    parallax->move(-10, 0);
    // The motion is multiplied by the factor of the layer: -10 * 1 = -10 for the near one and -10
    // * 0.5 = -5 for the far one. The velocity of 3 plays no part in an explicit move.
    EXPECT_DOUBLE_EQ(parallax->layers()[0]->group()->x(), -10);
    EXPECT_DOUBLE_EQ(parallax->layers()[1]->group()->x(), -5);

    // Without a style the ID defaults to 1, and this sheet holds only "sky".
    EXPECT_EQ(errorOf([&] {
                  style->newParallax(Table::of({{"styleSheet", sheet}}));
              }),
              "ERROR : GVStyle : newParallax - Style ID 1 gave rise to non-table style nil");
}
