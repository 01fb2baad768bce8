/*
 * Runs the GVUtil helpers inside a test application and checks returned values, printed lines and
 * error texts. Tests that need the platform build a UtilWorld, which writes a small atlas and its
 * descriptors to a temporary directory and then loads the module. For images, a sheet and its
 * descriptor are fetched as a pair and handed to the static functions that cut a frame out of
 * them. The remaining tests cover keys, text, tables, dates, sprites and buttons, partly through
 * the globals that loading publishes. Configuration has to be in place before the module loads,
 * because loading reads it.
 */
#include "gvkit/GVUtil.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

#include "../platform/display/Fixtures.hpp"
#include "ModuleRegistry.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/widget/WidgetLibrary.hpp"
#include "support/TestApp.hpp"

using gv::GVUtil;
using gv::Value;
using testing::StrEq;
using testing::ThrowsMessage;
using testing_support::TestApp;

namespace {

// Frame "a": 40 x 30 trimmed out of a 64 x 64 picture; "b": an untrimmed 20 x 20 one.
constexpr const char* kDescriptor = R"({"sheet": {"frames": [
    {"x": 0, "y": 0, "width": 40, "height": 30,
     "sourceX": 12, "sourceY": 17, "sourceWidth": 64, "sourceHeight": 64},
    {"x": 40, "y": 0, "width": 20, "height": 20}],
    "sheetContentWidth": 64, "sheetContentHeight": 32},
  "frameIndex": {"a": 1, "b": 2}})";

// The surroundings of one test. The order of the members matters: util is declared after app, so
// its reference is released first, while the application still exists.
struct UtilWorld {
    TestApp app;
    std::shared_ptr<GVUtil> util;

    explicit UtilWorld(bool debug = false) {
        app.useTemporaryResources();
        auto& loader = app.runtime().modules();
        zorvane::registerModules(loader);
        // Has to precede the require below. The key scheme is picked from debug while the module
        // loads, and a later change of the global no longer affects it.
        gv::setGlobal("configGV", gv::Table::of({{"debug", debug}}));
        const auto dir = app.temporaryDirectory();
        fixtures::writeText(dir / "assets" / "Test" / "atlas.json", kDescriptor);
        // The same content under a second name lets a test tell a sheet shared by image path from
        // a descriptor loaded by module name.
        fixtures::writeText(dir / "assets" / "Test" / "other.json", kDescriptor);
        // The picture is as large as the sheetContentWidth and sheetContentHeight of the
        // descriptor, so both frames lie inside it: "a" ends at 40 x 30 and "b" at x = 60.
        fixtures::writePng(dir / "atlas.png", 64, 32, fixtures::solid(200, 100, 50));
        util = platform::requireAs<GVUtil>("gvkit.GVUtil");
    }
    GVUtil::SheetPair sheet() { return util->newImageSheet("atlas.png", "assets.Test.atlas"); }
    // Fetches the pair anew for each image. The local name sheet hides the method, which is why
    // the call goes through this. The result is null when the descriptor has no such frame.
    std::shared_ptr<platform::Image> image(const char* frame, bool useTrimmedSize = false) {
        const auto [sheet, descriptor] = this->sheet();
        return GVUtil::imageFromImageSheet(Value(sheet), Value(descriptor), frame, useTrimmedSize);
    }
};

}  // namespace

TEST(GVUtil, ATrimmedImageReportsItsUntrimmedSize) {
    UtilWorld w;
    auto image = w.image("a");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 64);
    EXPECT_EQ(image->height(), 64);
    EXPECT_EQ(image->get("trimWidth"), Value(40));
    EXPECT_EQ(image->get("trimHeight"), Value(30));
    EXPECT_EQ(image->ownWidth(), 40);  // shown at the trimmed size
    EXPECT_EQ(image->property("sourceWidth"), Value(64));

    struct Case {
        double xScale, yScale, rotation;
        double contentWidth, contentHeight;
    };
    // The content size comes from the untrimmed 64 x 64. Scaling by 2 and 1 gives 128 x 64, and a
    // quarter turn swaps the sides to 64 x 128. The trimmed 40 x 30 would give 80 x 30 instead.
    const Case cases[] = {{2, 1, 0, 128, 64}, {2, 1, 90, 64, 128}, {1, 1, 0, 64, 64}};
    for (const auto& c : cases) {
        image->setScale(c.xScale, c.yScale);
        image->setRotation(c.rotation);
        // A tolerance is needed because the cosine of 90 degrees is not exactly zero in floating
        // point. The typed accessor and the property read by name have to agree.
        EXPECT_NEAR(image->contentWidth(), c.contentWidth, 1e-9) << c.rotation;
        EXPECT_NEAR(image->contentHeight(), c.contentHeight, 1e-9) << c.rotation;
        EXPECT_NEAR(image->get("contentWidth").asNumber(), c.contentWidth, 1e-9);
    }
    // The bounds lie in the parent's coordinates, about the reference point.
    image->setRotation(0);
    image->setScale(1, 1);
    image->setPosition(100, 50);
    const auto bounds = image->get("contentBounds").asTable();
    // Half of the untrimmed 64 lies on either side of the centre: 100 - 32 = 68 and 50 + 32 = 82.
    // Going by the trimmed 40 x 30, the edges would be 80 and 65.
    EXPECT_EQ(bounds->numberOr("xMin", 0), 68);
    EXPECT_EQ(bounds->numberOr("yMax", 0), 82);
}

// Reads and writes of the size are asymmetric on a trimmed image: a write changes the visible
// part, while width() goes on reporting the untrimmed 64.
TEST(GVUtil, WritingTheSizeOfATrimmedImageWarnsAndSetsWhatIsShown) {
    UtilWorld w;
    auto image = w.image("a");
    // Drops whatever the setup printed, so the comparison below also proves that one write gives
    // exactly one warning.
    w.app.clearPrinted();
    image->setWidth(50);
    EXPECT_EQ(w.app.printed(),
              std::vector<std::string>{"WARNING: Setting width on a trimmed image."});
    EXPECT_EQ(image->ownWidth(), 50);
    EXPECT_EQ(image->width(), 64);
    // A write by property name takes the same path as the typed setter. The first warning is still
    // in the log, hence the look at the last line.
    image->set("height", 20);
    EXPECT_EQ(w.app.printed().back(), "WARNING: Setting height on a trimmed image.");
    EXPECT_EQ(image->ownHeight(), 20);
}

TEST(GVUtil, TrimmedSizeOnRequestAndUntrimmedFramesArePlainImages) {
    UtilWorld w;
    // With useTrimmedSize the image reports 40 instead of 64, and since reading and writing then
    // mean the same size, a write needs no warning.
    auto trimmedSize = w.image("a", true);
    w.app.clearPrinted();
    EXPECT_EQ(trimmedSize->width(), 40);
    trimmedSize->setWidth(45);
    EXPECT_TRUE(w.app.printed().empty());
    EXPECT_EQ(trimmedSize->property("sourceWidth"), Value(64));  // the fields are there anyway

    auto plain = w.image("b");
    // No hook is installed for a frame without source fields, so reads and writes reach the image
    // directly.
    EXPECT_EQ(plain->accessHook(), nullptr);
    EXPECT_EQ(plain->width(), 20);
    EXPECT_TRUE(plain->property("sourceWidth").isNil());
}

TEST(GVUtil, AFrameTheDescriptorLacksGivesNothingAndCreatesNoImage) {
    UtilWorld w;
    const auto [sheet, descriptor] = w.sheet();
    // Counted after the sheet exists, so a difference at the end could come only from the two
    // failed lookups.
    const auto before = platform::display::stageGroup()->numChildren();
    EXPECT_EQ(GVUtil::imageFromImageSheet(Value(sheet), Value(descriptor), "zz"), nullptr);
    // Frames count from 1 and the descriptor has two, so index 3 is the first one past the end. It
    // is treated like an unknown name: null, not an exception.
    EXPECT_EQ(GVUtil::imageFromImageSheet(Value(sheet), Value(descriptor), 3), nullptr);
    EXPECT_EQ(platform::display::stageGroup()->numChildren(), before);
    // An image made from a frame is not inserted anywhere.
    EXPECT_EQ(w.image("b")->parent(), nullptr);
}

TEST(GVUtil, OneSheetPerImageFileWhileItIsHeld) {
    UtilWorld w;
    // The binding is not const, because first has to be reset further down to give up this test's
    // reference.
    auto [first, descriptor] = w.sheet();
    const auto [second, otherDescriptor] = w.util->newImageSheet("atlas.png", "assets.Test.other");
    EXPECT_EQ(first, second);  // the key is the path alone
    EXPECT_NE(descriptor, otherDescriptor);
    EXPECT_EQ(GVUtil::scaledImageSheet("assets.Test.atlas"), descriptor);  // loaded once
    // Watches the sheet without keeping it alive. It can expire only once the last owner is gone,
    // which proves that the module's own record of sheets holds no owning reference.
    std::weak_ptr<platform::ImageSheet> weak = first;
    first.reset();
    const_cast<platform::ImageSheetPtr&>(second).reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(w.sheet().first);  // made again
    // A sheet given directly is used as it is.
    auto sheet = w.sheet().first;
    EXPECT_EQ(w.util->newImageSheet(Value(sheet), "assets.Test.atlas").first, sheet);
}

TEST(GVUtil, ErrorsOfTheImageOperations) {
    UtilWorld w;
    const auto [sheet, descriptor] = w.sheet();
    // The call is stored and not made here, so that its exception arises inside the matcher that
    // checks it.
    struct Case {
        std::function<void()> call;
        const char* error;
    };
    // An absent argument, an argument of the wrong kind and an unknown frame have separate
    // messages. The size query throws for "zz", where imageFromImageSheet returns null, and it
    // accepts an absent sheet because the descriptor alone holds the sizes.
    const Case cases[] = {
        {[&] { w.util->newImageSheet("atlas.png", 5); },
         "ERROR : GVUtil : newImageSheet - sheetInfo could not be created"},
        {[&] { w.util->newImageSheet(5, "assets.Test.atlas"); },
         "ERROR : GVUtil : newImageSheet - imageSheet could not be created"},
        {[&] { w.util->newImageSheet("missing.png", "assets.Test.atlas"); },
         "ERROR : GVUtil : newImageSheet - imageSheet could not be created"},
        {[&] { GVUtil::imageFromImageSheet(Value(sheet), Value(descriptor), Value()); },
         "ERROR : GVUtil : imageFromImageSheet - missing input "},
        {[&] { GVUtil::imageFromImageSheet(Value(), Value(descriptor), "a"); },
         "ERROR : GVUtil : imageFromImageSheet - missing input "},
        {[&] { GVUtil::imageFromImageSheet(Value(sheet), 7, "a"); },
         "GVUtil : getSheetInfoAndIndex - Incorrect sheetNameOrSheetInfo!"},
        {[&] { GVUtil::imageFromImageSheet(Value(sheet), Value(descriptor), true); },
         "GVUtil : getSheetInfoAndIndex - Incorrect imageNameOrIndex!"},
        {[&] { GVUtil::imageFromImageSheetSize(Value(), 7, "a"); },
         "GVUtil : imageFromImageSheetSize - Incorrect sheetNameOrSheetInfo!"},
        {[&] { GVUtil::imageFromImageSheetSize(Value(), Value(descriptor), "zz"); },
         "ERROR : GVUtil : imageFromImageSheetSize - no frame \"zz\" in the descriptor"},
    };
    // The whole text is compared, including the blank at the end of "missing input ".
    for (const auto& c : cases)
        EXPECT_THAT(c.call, ThrowsMessage<gv::AssertionError>(StrEq(c.error)));
}

TEST(GVUtil, FrameSizesIndexesAndNumberedNames) {
    UtilWorld w;
    const auto descriptor = GVUtil::scaledImageSheet("assets.Test.atlas");
    // The size is the untrimmed one, 64 x 64 for the 40 x 30 frame "a". The descriptor may be
    // given by module name or as the loaded object.
    EXPECT_EQ(GVUtil::imageFromImageSheetSize(Value(), "assets.Test.atlas", "a"),
              std::make_pair(64.0, 64.0));
    EXPECT_EQ(GVUtil::imageFromImageSheetSize(Value(), Value(descriptor), "b"),
              std::make_pair(20.0, 20.0));
    // An unknown name is left out without leaving a gap: "a", "zz", "b" becomes the list 1, 2, so
    // positions in the result need not match those in the input.
    const auto indexes = GVUtil::frameIndexesFromImageSheetByName(
        descriptor, Value(gv::Table::list({"a", "zz", "b"})));
    EXPECT_EQ(indexes->length(), 2u);
    EXPECT_EQ(indexes->at(2), Value(2));
    // A single name counts as a list of one, while a number is no name and gives an empty list.
    EXPECT_EQ(GVUtil::frameIndexesFromImageSheetByName(descriptor, "b")->length(), 1u);
    EXPECT_EQ(GVUtil::frameIndexesFromImageSheetByName(descriptor, 3)->length(), 0u);

    struct Case {
        const char* format;
        double from, to, step;
        std::vector<std::string> names;
    };
    // The end value is included and the step may be negative or a fraction: 6, 0, -3 gives 6, 3,
    // 0. A doubled percent sign is literal text and does not count as a conversion. A step leading
    // away from the end gives an empty list, not an error.
    const Case cases[] = {
        {"bombhold%02d", 0, 2, 1, {"bombhold00", "bombhold01", "bombhold02"}},
        {"t%d", 6, 0, -3, {"t6", "t3", "t0"}},
        {"%03.1f%%", 1, 2, 0.5, {"1.0%", "1.5%", "2.0%"}},
        {"x%d", 3, 1, 1, {}},
    };
    for (const auto& c : cases) {
        const auto names = GVUtil::numberedImageNames(c.format, c.from, c.to, c.step);
        std::vector<std::string> got;
        // Lists count from 1, so the loop runs up to and including the length.
        for (std::size_t i = 1; i <= names->length(); ++i) got.push_back(names->at(i).asString());
        EXPECT_EQ(got, c.names) << c.format;
    }
    // A step of 0 would never reach the end value, so it is refused before any name is made.
    EXPECT_THAT([] { GVUtil::numberedImageNames("a%d", 1, 2, 0); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVUtil : numberedImageNames - step must not be 0")));
    EXPECT_THAT([] { GVUtil::numberedImageNames("a%s", 1, 2); },
                ThrowsMessage<gv::AssertionError>(StrEq(
                    "ERROR : GVUtil : numberedImageNames - unsupported conversion in \"a%s\"")));
    EXPECT_THAT([] { GVUtil::numberedImageNames("%d-%d", 1, 2); },
                ThrowsMessage<gv::AssertionError>(StrEq(
                    "ERROR : GVUtil : numberedImageNames - the format \"%d-%d\" needs exactly one "
                    "numeric conversion")));
    // The format yields "1", "2" and "3". These are looked up as names, not as indexes, and the
    // descriptor has none of them.
    EXPECT_EQ(GVUtil::frameIndexesFromImageSheetByFormat(descriptor, "%d", 1, 3)->length(), 0u);
}

// Both functions compare the ratios of the sides; fill takes the larger and fit the smaller. For
// 512 x 384 in 480 x 320 the ratios are 0.9375 and about 0.833, for 100 x 400 they are 4.8 and
// 0.8.
TEST(GVUtil, Proportions) {
    EXPECT_DOUBLE_EQ(GVUtil::fillProportion(480, 320, 512, 384), 0.9375);
    EXPECT_DOUBLE_EQ(GVUtil::fitProportion(480, 320, 512, 384), 320.0 / 384);
    EXPECT_DOUBLE_EQ(GVUtil::fillProportion(480, 320, 100, 400), 4.8);
    EXPECT_DOUBLE_EQ(GVUtil::fitProportion(480, 320, 100, 400), 0.8);
}

TEST(GVUtil, BackgroundsCoverTheVisibleScreen) {
    UtilWorld w;
    // Set before the screen module is loaded, so that the module finds the wide screen when it
    // loads.
    w.app.setOutputSize(1136, 640);  // 568 x 320 visible
    platform::require("gvkit.GVScreenDimensions");
    fixtures::writePng(w.app.temporaryDirectory() / "bg.png", 8, 8, fixtures::solid(1, 1, 1));
    auto bg = GVUtil::bgImageFromImageName("bg.png");
    ASSERT_TRUE(bg);
    // The ratios are 568 / 512, about 1.109, and 320 / 384, about 0.833. Taking the larger leaves
    // no bare strip: the height becomes 426 and overlaps the 320 visible. The 8 x 8 pixels of the
    // file play no part in the size.
    const double s = 568.0 / 512;  // the wider side decides
    EXPECT_NEAR(bg->width(), 512 * s, 1e-9);
    EXPECT_NEAR(bg->height(), 384 * s, 1e-9);
    EXPECT_EQ(bg->x(), 240);
    EXPECT_EQ(bg->y(), 160);

    const auto [sheet, descriptor] = w.sheet();
    auto fromSheet = GVUtil::bgImageFromImageSheet(Value(sheet), Value(descriptor), "a");
    // 568 / 64 = 8.875 exceeds 320 / 64 = 5, so the width decides again. Going by the trimmed
    // width of 40 would give 14.2.
    EXPECT_NEAR(fromSheet->xScale(), 568.0 / 64, 1e-9);  // by its untrimmed size
    EXPECT_EQ(fromSheet->xScale(), fromSheet->yScale());
}

TEST(GVUtil, KeysCountInReleaseBuildsAndAreNamesInDebugBuilds) {
    {
        // The inner block ends this world before the next one is built, so the module loads afresh
        // with the other setting.
        UtilWorld w(false);
        EXPECT_EQ(w.util->newKey("anything"), Value(1));
        EXPECT_EQ(w.util->newKey("else"), Value(2));
        // Groups are numbered by a counter of their own, so the first is 1 although two keys have
        // been handed out already.
        const Value group = w.util->newKeyGroup();
        EXPECT_EQ(group, Value(1));
        EXPECT_EQ(w.util->newKeyGroup(), Value(2));
        // Every group here starts at 1 and the ungrouped keys go on at 3, so a key is unique only
        // within its group. A group never announced through newKeyGroup gets its counter on first
        // use.
        EXPECT_EQ(w.util->newKey("x", group), Value(1));
        EXPECT_EQ(w.util->newKey("x", "a group seen first"), Value(1));
        EXPECT_EQ(w.util->newKey("x", group), Value(2));
        EXPECT_EQ(w.util->newKey("x"), Value(3));
        // The scheme was chosen at load.
        gv::setGlobal("configGV", gv::Table::of({{"debug", true}}));
        EXPECT_EQ(w.util->newKey("x"), Value(4));
    }
    {
        UtilWorld w(true);
        // In a debug build the name itself is the key and the group has no influence, so keeping
        // names distinct is up to the caller.
        EXPECT_EQ(w.util->newKey("timerA", 7), Value("timerA"));
        EXPECT_EQ(w.util->newKeyGroup({"sounds"}), Value("sounds"));
        EXPECT_EQ(gv::globals()->get("newKey").call({"name"}), Value("name"));
    }
}

TEST(GVUtil, SplitBindAndSmallHelpers) {
    UtilWorld w;
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // An empty piece is dropped at the start and at the end but kept in the middle, so joining the
    // pieces again does not always restore the text.
    const Case cases[] = {
        {"a,b", {"a", "b"}},
        {",a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}},
        {"", {}},
        {"ab", {"ab"}},
    };
    const auto split = gv::globalTable("string")->get("split");
    for (const auto& c : cases) {
        const auto pieces = split.call({c.text, ","}).asTable();
        std::vector<std::string> got;
        for (std::size_t i = 1; i <= pieces->length(); ++i) got.push_back(pieces->at(i).asString());
        EXPECT_EQ(got, c.pieces) << c.text;
    }
    // The separator is a pattern, in which a bare dot would match any character; the percent sign
    // makes it a literal one.
    EXPECT_EQ(GVUtil::split("a.b", "%.")->length(), 2u);

    gv::Args seen;
    auto fn = gv::makeFunction([&](const gv::Args& args) {
        seen = args;
        return Value("result");
    });
    // Bound arguments come before those of the call, and absent values keep their places. Dropping
    // them would shift the 4 from the fourth position to the second.
    auto bound = GVUtil::bind(fn, {1, Value()});
    EXPECT_EQ((*bound)({Value(), 4}), Value("result"));
    EXPECT_EQ(seen, (gv::Args{1, Value(), Value(), 4}));

    // The search starts from 10000, which is therefore the answer for an empty list and the upper
    // limit for any other.
    EXPECT_EQ(GVUtil::minElement(gv::Table::make()), 10000);
    EXPECT_EQ(GVUtil::minElement(gv::Table::list({20000, 30000})), 10000);
    EXPECT_EQ(GVUtil::minElement(gv::Table::list({5, -2, 9})), -2);
    // Quoting strings keeps the text "3" apart from the number 3, so different values do not
    // collapse into the same text.
    EXPECT_EQ(GVUtil::injectiveToString("3"), "\"3\"");
    EXPECT_EQ(GVUtil::injectiveToString(3), "3");
    EXPECT_EQ(gv::globals()->get("kfIdentity").call({7}), Value(7));
    EXPECT_TRUE(gv::globals()->get("kfEmpty").call({7}).isNil());

    auto shape = gv::Table::of({{"density", 2}, {"shape", gv::Table::list({0, 0, 1, 1})}});
    const auto filter = gv::Table::of({{"categoryBits", 2}});
    const auto shapes = GVUtil::setCollisionFilterForShapes(filter, {shape, shape, Value(), shape});
    EXPECT_EQ(shapes->length(), 2u);  // up to the first absent one
    const auto made = shapes->at(1).asTable();
    // The filter goes into a copy, so a shape description shared by several bodies stays
    // unchanged.
    EXPECT_NE(made, shape);
    EXPECT_EQ(made->get("filter"), Value(filter));
    EXPECT_EQ(made->get("shape"), shape->get("shape"));  // taken over by reference
    EXPECT_FALSE(shape->has("filter"));
}

// The test for a display object is whether it has a parent. A new rectangle has one even though
// none was named, the stage has none, and removal takes it away.
TEST(GVUtil, DisplayObjectsAreThoseWithAParent) {
    UtilWorld w;
    auto rect = platform::display::newRect(nullptr, 0, 0, 1, 1);
    EXPECT_TRUE(GVUtil::isDisplayObject(Value(rect)));
    EXPECT_FALSE(GVUtil::isDisplayObject(Value(platform::display::stageGroup())));
    rect->removeSelf();
    EXPECT_FALSE(GVUtil::isDisplayObject(Value(rect)));
    EXPECT_FALSE(GVUtil::isDisplayObject(Value(gv::Table::make())));
}

TEST(GVUtil, TimeStampsFromDateTexts) {
    std::tm fields{};
    fields.tm_year = 2013 - 1900;
    fields.tm_mon = 4;
    fields.tm_mday = 6;
    fields.tm_hour = 10;
    fields.tm_min = 20;
    fields.tm_sec = 30;
    // Minus one lets mktime work out by itself whether summer time applied on that day.
    fields.tm_isdst = -1;
    const double local = static_cast<double>(std::mktime(&fields));
    struct Case {
        const char* text;
        std::optional<double> stamp;
    };
    // The digits are read as local time, and a signed offset is then subtracted: +02:00 takes off
    // 7200 seconds, -0130 adds 5400. A Z is required where there is no offset, but it does not
    // turn the time into UTC. The date may stand inside other text.
    const Case cases[] = {
        {"2013-05-06T10:20:30Z00:00", local},
        {"2013-05-06T10:20:30Z", local},
        {"at 2013-05-06T10:20:30+02:00 sharp", local - 7200},
        {"2013-05-06T10:20:30-0130", local + 5400},
        {"2013-05-06T10:20:30.25#02:00", local + 0.25},  // another sign: no offset
        {"2013-05-06T10:20:30", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GVUtil::makeTimeStamp(c.text), c.stamp) << c.text;
}

TEST(GVUtil, PrintTablePrintsSharedAndCyclicTablesOnce) {
    UtilWorld w;
    auto t = gv::Table::make();
    t->set("name", "x");
    t->set("n", 3);
    // Makes the table contain itself. Without a record of the tables already visited, printing
    // would never end.
    t->set("self", t);
    auto skipped = gv::Table::of({{"deep", 1}});
    t->set("big", skipped);
    w.app.clearPrinted();
    GVUtil::printTable(Value(t), gv::Table::of({{"big", true}}));
    const std::string id = Value(t).describe();
    // Fields appear in the order they were set. A nested table is indented to the column where its
    // description starts, 2 + 4 + 6 = 12 for the four-letter key "self", and its content two
    // further. The star marks a table printed before.
    EXPECT_EQ(w.app.printed(), (std::vector<std::string>{
                                   id + " {",
                                   "  [name] => \"x\"",
                                   "  [n] => 3",
                                   "  [self] => " + id + " {",
                                   std::string(2 + 4 + 8, ' ') + "*" + id,
                                   std::string(2 + 4 + 6, ' ') + "}",
                                   "  [big] => (skipped)",
                                   "}",
                               }));
    w.app.clearPrinted();
    GVUtil::printTable(5);
    EXPECT_EQ(w.app.printed(), std::vector<std::string>{"  5"});
    t->set("self", Value());  // let the table go
}

TEST(GVUtil, SpritesAndTheirSelfRemoval) {
    UtilWorld w;
    const auto [sheet, descriptor] = w.sheet();
    // Two frames in 200 ms make 100 ms per frame. Without a loopCount the sequence repeats, so the
    // sprite meets "loop" at 200 ms and never "ended".
    auto sprite = GVUtil::newSprite(
        sheet, gv::Table::of({{"name", "go"}, {"start", 1}, {"count", 2}, {"time", 200}}));
    ASSERT_TRUE(sprite);
    int calls = 0;
    GVUtil::addSelfRemoveToSprite(sprite, gv::makeFunction([&](const gv::Args&) {
                                      ++calls;
                                      return Value();
                                  }));
    sprite->play();  // "began", then a pass: "next", then "loop" removes it
    w.app.advance(250);
    EXPECT_TRUE(sprite->isRemoved());
    // The listener also hears the event that removes the sprite, and nothing after it.
    EXPECT_EQ(calls, 3);

    auto other = GVUtil::newSprite(
        sheet, gv::Table::of(
                   {{"name", "go"}, {"start", 1}, {"count", 2}, {"time", 200}, {"loopCount", 1}}));
    // A phase name in place of a function chooses the event that removes the sprite. With one loop
    // it ends at 200 ms, between the checks at 150 and 250.
    GVUtil::addSelfRemoveToSprite(other, "ended");
    other->play();
    w.app.advance(150);
    EXPECT_FALSE(other->isRemoved());
    w.app.advance(100);
    EXPECT_TRUE(other->isRemoved());
}

TEST(GVUtil, DepressButtonLetsGoOfAHeldButton) {
    UtilWorld w;
    int released = 0;
    auto button = platform::WidgetLibrary::newButton(gv::Table::of(
        {{"width", 40}, {"height", 40}, {"onRelease", gv::makeFunction([&](const gv::Args&) {
                                             ++released;
                                             return Value();
                                         })}}));
    button->setPosition(100, 100);
    w.app.touch(1, "began", 100, 100);
    ASSERT_TRUE(button->isPressed());
    // Lets go without counting as a click: the touch loses its focus on the button and onRelease
    // is not called, as the count of 0 at the end confirms.
    GVUtil::depressButton(button);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(w.app.stage().touches().focus(1), nullptr);
    // A control of member buttons lets go of each.
    auto group = platform::display::newGroup();
    group->set("buttons", gv::Table::list({Value(button)}));
    // The finger is still down, so moving it over the button presses it again. That gives the
    // group case a held button to start from.
    w.app.touch(1, "moved", 100, 100);
    EXPECT_TRUE(button->isPressed());
    GVUtil::depressButton(group);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(released, 0);
}

TEST(GVUtil, LoadingSeedsTheRandomGeneratorFromTheClock) {
    UtilWorld w;
    platform::Random expected(static_cast<std::uint32_t>(w.app.runtime().epochSeconds()));
    // Loading draws three numbers after seeding. The reference generator has to skip as many, or
    // the two sequences would be out of step.
    for (int i = 0; i < 3; ++i) expected.real();
    EXPECT_EQ(w.app.runtime().random().integer(1, 1000000), expected.integer(1, 1000000));
    // Published as globals; two results come as a list.
    const auto pair = gv::globals()->get("newImageSheet").call({"atlas.png", "assets.Test.atlas"});
    EXPECT_TRUE(pair.asTable()->at(1).toObject<platform::ImageSheet>());
    EXPECT_EQ(pair.asTable()->at(2), Value(GVUtil::scaledImageSheet("assets.Test.atlas")));
}
