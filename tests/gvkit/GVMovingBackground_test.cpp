/*
 * Checks an endless strip of images that scrolls across the 480 x 320 test screen. A StripWorld
 * starts a TestApp and loads the module, and its strip() turns image infos, a sense and a velocity
 * into a strip. The tests then drive the strip with moveBackground() and read it back slot by
 * slot, through centres() for positions or coversScreen() for gaps. Slots count from 1 and match
 * the entries of the images list, which the strip itself lengthens. Slot order stops being screen
 * order once the strip has moved.
 */
#include "gvkit/GVMovingBackground.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../platform/display/Fixtures.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::MovingBackground;
using gv::Table;
using gv::Value;
using testing::ElementsAre;
using testing_support::TestApp;

namespace {

// An image info whose images are rectangles of a size.
gv::TablePtr rectangles(double width, double height) {
    // The size is captured by value because the function outlives this call. Each call makes a new
    // rectangle, so one entry can supply several images at once.
    return Table::of({{"newImage", gv::makeFunction([=](const gv::Args&) {
                           return Value(platform::Rect::create(width, height));
                       })}});
}

// The test screen is 480 x 320 at the origin.
struct StripWorld {
    TestApp app;
    std::shared_ptr<gv::GVMovingBackground> module;

    StripWorld() {
        module = platform::requireAs<gv::GVMovingBackground>("gvkit.GVMovingBackground");
    }
    gv::MovingBackgroundPtr strip(const gv::TablePtr& images, double sx, double sy,
                                  double velocity = 2) {
        // The images table goes in as it is, not as a copy, so a test that keeps its own handle
        // sees the entries the strip appends.
        return module->newMovingBackground(Table::of({{"images", images},
                                                      {"sense", Table::of({{"x", sx}, {"y", sy}})},
                                                      {"velocity", velocity}}));
    }
};

// The centres along the strip's axis of the images in slot order, empty slots left out.
std::vector<double> centres(const MovingBackground& strip, bool horizontal = true) {
    // After one leftward step the result may read 578, 378, 178, -22, 778, so a caller that
    // compares neighbours has to sort it first.
    std::vector<double> out;
    for (std::size_t i = 1; i <= strip.slotCount(); ++i) {
        if (const auto image = strip.slotImage(i))
            out.push_back(horizontal ? image->x() : image->y());
    }
    return out;
}

// Whether the images cover the screen along the axis with no gap.
bool coversScreen(const MovingBackground& strip, bool horizontal, double length) {
    // With centres 380, 180, -20 and -220 and a width of 200, the sorted spans are -320 to -120,
    // -120 to 80, 80 to 280 and 280 to 480. The covered point then goes 0, 80, 280, 480, which is
    // the whole screen. Without images it stays at 0 and the answer is false.
    std::vector<std::pair<double, double>> spans;
    for (std::size_t i = 1; i <= strip.slotCount(); ++i) {
        if (const auto image = strip.slotImage(i)) {
            const double c = horizontal ? image->x() : image->y();
            const double half = (horizontal ? image->width() : image->height()) / 2;
            spans.emplace_back(c - half, c + half);
        }
    }
    std::sort(spans.begin(), spans.end());
    double reached = 0;
    for (const auto& [from, to] : spans) {
        // Touching edges are no gap. The spans are sorted by their start, so once one starts
        // beyond the covered point no later one can fill the hole.
        if (from > reached) return false;
        // The maximum keeps an image that ends before the screen's start from pulling the covered
        // point below 0.
        reached = std::max(reached, to);
    }
    return reached >= length;
}

}  // namespace

TEST(GVMovingBackground, LoadingPublishesTheModule) {
    StripWorld w;
    EXPECT_EQ(gv::global<gv::GVMovingBackground>("GVMovingBackground"), w.module);
}

TEST(GVMovingBackground, TheSenseIsNormalisedInPlaceAndGrowthFollowsTheVelocity) {
    StripWorld w;
    const auto sense = Table::of({{"x", -3}, {"y", 0}});
    const auto strip = w.module->newMovingBackground(Table::of(
        {{"images", Table::list({rectangles(200, 50)})}, {"sense", sense}, {"velocity", 2}}));
    EXPECT_EQ(strip->sense(), sense);
    EXPECT_EQ(sense->numberOr("x", 0), -1);
    // The fallback of 1 differs from the expected 0, so a missing y fails instead of passing
    // unnoticed.
    EXPECT_EQ(sense->numberOr("y", 1), 0);
    EXPECT_EQ(strip->growthDirection(), -1);
    // The table's own operations, called with the table first.
    const auto other = Table::of({{"x", 3}, {"y", 4}});
    // The norm of (3, 4) is 5, and normalising then gives x = 3 / 5 = 0.6. The functions work on
    // the table they are passed, not on the sense they were taken from.
    EXPECT_EQ(sense->function("norm")->operator()({Value(other)}), Value(5));
    sense->function("normalize")->operator()({Value(other)});
    EXPECT_DOUBLE_EQ(other->numberOr("x", 0), 0.6);

    strip->setVelocity(0);  // a stop turns nothing round
    EXPECT_EQ(strip->growthDirection(), -1);
    strip->setVelocity(-2);  // but the next velocity of the other sign does
    EXPECT_EQ(strip->growthDirection(), 1);
    // A new speed with the same sign leaves the growth alone; what counts is the sign against that
    // of the last non-zero velocity.
    strip->setVelocity(-5);
    EXPECT_EQ(strip->growthDirection(), 1);
    strip->setVelocity(2);
    EXPECT_EQ(strip->growthDirection(), -1);
    EXPECT_EQ(strip->velocity(), 2);
    // A strip that starts against its sense grows the other way from the start.
    const auto against = w.strip(Table::list({rectangles(200, 50)}), -1, 0, -2);
    EXPECT_EQ(against->growthDirection(), 1);

    // Positive senses grow the other way.
    EXPECT_EQ(w.strip(Table::list({rectangles(100, 100)}), 0, 7)->growthDirection(), 1);
}

TEST(GVMovingBackground, TheInitialLayoutFillsTheScreenFromItsFarEdge) {
    struct Case {
        const char* what;
        double sx, sy;
        double width, height;
        std::vector<double> centres;
        std::size_t entries;
    };
    // The first image ends at the far edge, so its centre is 480 - 100 = 380, and the next ones
    // follow 200 apart. The one at -20 spans -120 to 80 and covers the near edge; one more at -220
    // lies wholly off screen. Downwards the start is 320 - 100 = 220. The entries are the given
    // one, one for each image made, and one more whose slot is still empty.
    const Case cases[] = {
        {"one image 200 wide, leftwards", -1, 0, 200, 50, {380, 180, -20, -220}, 6},
        {"the same rightwards", 1, 0, 200, 50, {380, 180, -20, -220}, 6},
        {"one image 200 high, downwards", 0, 1, 50, 200, {220, 20, -180}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StripWorld w;
        const auto images = Table::list({rectangles(c.width, c.height)});
        const auto strip = w.strip(images, c.sx, c.sy);
        const bool horizontal = c.sy == 0;
        EXPECT_EQ(centres(*strip, horizontal), c.centres);
        EXPECT_EQ(images->length(), c.entries);
        EXPECT_EQ(strip->slotCount(), c.entries);
        EXPECT_EQ(strip->slotImage(1), nullptr);  // the given entries' slots start empty
        // Across the axis the images sit on the screen's centre line.
        const auto first = strip->slotImage(2);
        EXPECT_EQ(horizontal ? first->y() : first->x(), horizontal ? 160 : 240);
        EXPECT_EQ(first->parent(), strip);
    }
}

TEST(GVMovingBackground, AppendedEntriesMakeWholeRepetitions) {
    StripWorld w;
    // Three images 150 wide: 405, 255, 105, -45 and -195 (off screen) take entries 1, 2, 3, 1
    // and 2; entry 3 follows to complete the second repetition.
    auto images = Table::list({rectangles(150, 40), rectangles(150, 40), rectangles(150, 40)});
    // The tag marks the original entry, so the loop below can tell which one an appended entry
    // repeats.
    for (std::size_t i = 1; i <= 3; ++i) images->table(i)->set("tag", static_cast<double>(i));
    const auto strip = w.strip(images, -1, 0);
    EXPECT_EQ(centres(*strip), (std::vector<double>{405, 255, 105, -45, -195}));
    std::vector<double> tags;
    for (std::size_t i = 1; i <= images->length(); ++i) {
        tags.push_back(images->table(i)->numberOr("tag", 0));
    }
    EXPECT_THAT(tags, ElementsAre(1, 2, 3, 1, 2, 3, 1, 2, 3));
}

TEST(GVMovingBackground, OffsetsAreNumbersOrRangesDrawnForEveryImage) {
    StripWorld w;
    auto info = rectangles(100, 40);
    info->set("offsetX", Table::of({{"min", 10}, {"max", 30}}));
    info->set("offsetY", Table::of({{"max", 8}}));
    // Seeding comes before the strip is built because the layout draws its offsets then. The
    // second generator, with the same seed, foretells those draws.
    w.app.runtime().random().seed(11);
    platform::Random same(11);
    // The order of these two lines matters: an image draws x before y. The range 10 to 30 is 10
    // plus a draw times 20. A missing min counts as 0, so y is a draw times 8.
    const double firstX = 10 + same.real() * 20;
    const double firstY = same.real() * 8;
    const auto strip = w.strip(Table::list({info}), -1, 0);
    const auto first = strip->slotImage(2);
    EXPECT_DOUBLE_EQ(first->property("offsetX").asNumber(), firstX);
    EXPECT_DOUBLE_EQ(first->property("offsetY").asNumber(), firstY);
    // Along the strip the offset is the gap after the image.
    for (std::size_t slot = 3; strip->slotImage(slot); ++slot) {
        const auto before = strip->slotImage(slot - 1), image = strip->slotImage(slot);
        // The left edge of the earlier image less the right edge of the next one, each 50 from its
        // centre because the images are 100 wide.
        const double gap = (before->x() - 50) - (image->x() + 50);
        EXPECT_GE(gap, 10);
        EXPECT_LT(gap, 30);
        EXPECT_NEAR(gap, before->property("offsetX").asNumber(), 1e-9);
    }
}

TEST(GVMovingBackground, GapsKeepTheirRangeWhileTheStripMoves) {
    // The two signs make the strip grow at opposite ends. In 300 steps of 3 it travels 900 units,
    // well over the screen's 480, so the first images are replaced along the way and newly drawn
    // gaps are checked too.
    for (const double velocity : {3.0, -3.0}) {
        SCOPED_TRACE(velocity);
        StripWorld w;
        auto info = rectangles(100, 40);
        info->set("offsetX", Table::of({{"min", 10}, {"max", 30}}));
        const auto strip = w.strip(Table::list({info}), -1, 0, velocity);
        for (int step = 1; step <= 300; ++step) {
            strip->moveBackground();
            std::vector<double> xs = centres(*strip);
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 1; i < xs.size(); ++i) {
                const double gap = xs[i] - xs[i - 1] - 100;
                ASSERT_GE(gap, 10 - 1e-9) << "step " << step;
                ASSERT_LT(gap, 30) << "step " << step;
            }
        }
    }
}

TEST(GVMovingBackground, TheStripKeepsTheScreenCoveredAsItMoves) {
    struct Case {
        const char* what;
        double sx, sy, velocity;
        double width, height;
    };
    const Case cases[] = {
        {"leftwards", -1, 0, 2, 200, 50},
        {"rightwards", 1, 0, 3, 130, 50},
        {"downwards", 0, 1, 2, 50, 90},
        {"upwards", 0, -1, 5, 50, 120},
        {"against a leftward sense", -1, 0, -2, 200, 50},
        {"against an upward sense", 0, -1, -3, 50, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StripWorld w;
        const auto strip =
            w.strip(Table::list({rectangles(c.width, c.height)}), c.sx, c.sy, c.velocity);
        const bool horizontal = c.sy == 0;
        const double length = horizontal ? 480 : 320;
        std::size_t most = 0;
        for (int step = 1; step <= 400; ++step) {
            // Halfway the strip turns round.
            strip->moveBackground(step <= 200 ? c.velocity : -c.velocity);
            if (!coversScreen(*strip, horizontal, length)) {
                ADD_FAILURE() << "a gap at step " << step;
                break;
            }
            most = std::max(most, static_cast<std::size_t>(strip->numChildren()));
        }
        // Only the images near the screen exist.
        EXPECT_LE(most, static_cast<std::size_t>(length / (horizontal ? c.width : c.height)) + 3);
    }
}

TEST(GVMovingBackground, OneStepVisitsTheSlotsInOrder) {
    StripWorld w;
    // One image 200 wide, leftwards at 2: slots 2 to 5 start at 380, 180, -20 and -220.
    const auto strip = w.strip(Table::list({rectangles(200, 50)}), -1, 0);
    const auto slots = [&] {
        std::vector<std::string> out;
        for (std::size_t i = 1; i <= strip->slotCount(); ++i) {
            const auto image = strip->slotImage(i);
            out.push_back(image ? gv::formatNumber(image->x()) : "-");
        }
        return out;
    };
    // Slot 1 is made right of slot 2's image and moves with it; slot 5's image was off screen
    // and goes; slot 6 is made right of slot 1's (its neighbour round the end), which has moved
    // already, so it does not move again.
    strip->moveBackground();
    // Slot 1 is made at 380 + 200 = 580 and moves to 578. Slot 6 is then placed at 578 + 200 =
    // 778.
    EXPECT_THAT(slots(), ElementsAre("578", "378", "178", "-22", "-", "778"));
    // An image still wholly off screen at the next step goes and is made again at once.
    strip->moveBackground();
    // Slot 6 at 778 spans 678 to 878, beyond the screen's 480, so it is dropped and placed anew at
    // 576 + 200 = 776.
    EXPECT_THAT(slots(), ElementsAre("576", "376", "176", "-24", "-", "776"));
    strip->moveBackground();
    EXPECT_THAT(slots(), ElementsAre("574", "374", "174", "-26", "-", "774"));
    // A velocity of the other sign reverses the growth: slot 5 is made left of slot 4's image.
    strip->moveBackground(-4);
    EXPECT_EQ(strip->velocity(), -4);
    EXPECT_EQ(strip->growthDirection(), 1);
    // At -4 the images move right by 4: slot 1 goes from 574 to 578 and slot 4 from -26 to -22.
    // Slot 5 lands at -22 - 200 = -222. Slot 6 lies beyond the right edge, so it goes and stays
    // empty.
    EXPECT_THAT(slots(), ElementsAre("578", "378", "178", "-22", "-222", "-"));
}

TEST(GVMovingBackground, ImagesComeFromFilesSheetsOrBuilders) {
    StripWorld w;
    w.app.useTemporaryResources();
    const auto dir = w.app.temporaryDirectory();
    // The file is 8 x 8 but its info asks for 240 x 60, so the check can tell the requested size
    // from the file's own.
    fixtures::writePng(dir / "strip.png", 8, 8, fixtures::solid(10, 200, 10));
    fixtures::writePng(dir / "four.png", 64, 16, fixtures::fourColourStrip());
    fixtures::writeText(dir / "assets" / "Test" / "four.json", fixtures::fourColourDescriptor());
    struct Case {
        const char* what;
        gv::TablePtr info;
        double width, height;
    };
    const Case cases[] = {
        {"a file at a size", Table::of({{"file", "strip.png"}, {"width", 240}, {"height", 60}}),
         240, 60},
        {"a frame of a sheet",
         Table::of(
             {{"imageSheet", "four.png"}, {"sheetInfo", "assets.Test.four"}, {"imageName", "b"}}),
         16, 16},
        {"a builder", rectangles(300, 20), 300, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto strip = w.strip(Table::list({c.info}), -1, 0);
        const auto image = strip->slotImage(2);
        ASSERT_NE(image, nullptr);
        EXPECT_DOUBLE_EQ(image->width(), c.width);
        EXPECT_DOUBLE_EQ(image->height(), c.height);
        EXPECT_DOUBLE_EQ(image->x(), 480 - c.width / 2);
        EXPECT_DOUBLE_EQ(image->referenceOffset().x, 0);  // positioned by its centre
    }
}

TEST(GVMovingBackground, BadInputIsRefused) {
    struct Case {
        const char* what;
        gv::TablePtr images;
        double sx, sy;
        std::string message;
    };
    // A width of 0 fails at slot 2, the first image made, because it gets no further than the edge
    // it starts from. With a width of 40 and an offset of -40 the first image reaches 440, but the
    // next starts back at 480 and reaches 440 again, so slot 3 is the one named.
    const Case cases[] = {
        {"no images", Table::make(), -1, 0, "list of images is empty"},
        {"both axes", Table::list({rectangles(10, 10)}), -1, 1,
         "Sense must be either vertical or horizontal"},
        {"neither axis", Table::list({rectangles(10, 10)}), 0, 0,
         "Sense must be either vertical or horizontal"},
        {"no source", Table::list({Table::of({{"offsetX", 3}})}), -1, 0,
         "ERROR: GVMovingBackground - Images info not provided correctly"},
        {"images without length", Table::list({rectangles(0, 10)}), -1, 0,
         "ERROR : GVMovingBackground : initialize - slot 2 reaches no further out than the one "
         "before: images need a length or gaps along the strip"},
        {"gaps that cancel the lengths", Table::list({[] {
             auto info = rectangles(40, 10);
             info->set("offsetX", -40);
             return info;
         }()}),
         -1, 0,
         "ERROR : GVMovingBackground : initialize - slot 3 reaches no further out than the one "
         "before: images need a length or gaps along the strip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StripWorld w;
        try {
            w.strip(c.images, c.sx, c.sy);
            ADD_FAILURE() << "expected an assertion";
        } catch (const gv::AssertionError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}
