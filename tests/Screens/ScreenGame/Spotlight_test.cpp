#include "Screens/ScreenGame/Spotlight.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "platform/display/Group.hpp"
#include "support/TestApp.hpp"

using platform::Point;
using zorvane::Spotlight;

namespace {

// A spotlight over a group whose control points come from a list, in the order they are drawn.
struct ScriptedSpotlight {
    testing_support::TestApp app;
    platform::GroupPtr masked = platform::Group::create();
    std::deque<Point> draws;
    Spotlight spotlight{masked,
                        [this] {
                            Point p = draws.front();
                            draws.pop_front();
                            return p;
                        },
                        true};

    Point centre() const { return {masked->maskX(), masked->maskY()}; }
    void steps(int n) {
        for (int i = 0; i < n; ++i) spotlight.move();
    }
};

TEST(Spotlight, TheFirstSegmentRunsFromTheMaskPositionToTheFirstDrawnPoint) {
    ScriptedSpotlight s;
    // Drawn in this order: destination, first control point, second control point.
    s.draws = {{400, 250}, {100, 60}, {300, 200}};
    s.spotlight.move();
    EXPECT_EQ(s.centre().x, 0);
    EXPECT_EQ(s.centre().y, 0);
    ASSERT_TRUE(s.spotlight.segment());
    EXPECT_EQ(s.spotlight.segment()->destination.x, 400);
    EXPECT_EQ(s.spotlight.segment()->middle.x, 100);
    EXPECT_EQ(s.spotlight.segment()->middle2.x, 300);

    s.steps(100);  // step 100 shown: t = 0.5
    const Point half = Spotlight::bezier(*s.spotlight.segment(), 0.5);
    EXPECT_NEAR(s.centre().x, half.x, 1e-9);
    EXPECT_NEAR(s.centre().y, half.y, 1e-9);
}

TEST(Spotlight, StepTwoHundredEndsOnThePointAndTheNextSegmentStartsThereMirrored) {
    ScriptedSpotlight s;
    s.draws = {{300, 250}, {100, 60}, {250, 200}};
    s.steps(201);  // steps 0 to 200
    EXPECT_DOUBLE_EQ(s.centre().x, 300);
    EXPECT_DOUBLE_EQ(s.centre().y, 250);

    s.draws = {{120, 90}, {60, 70}};  // second control point, then the end point
    s.spotlight.move();
    EXPECT_DOUBLE_EQ(s.centre().x, 300);
    EXPECT_DOUBLE_EQ(s.centre().y, 250);
    const auto& next = *s.spotlight.segment();
    EXPECT_EQ(next.initial.x, 300);
    EXPECT_EQ(next.initial.y, 250);
    // The old second control point (250, 200) mirrored through the junction.
    EXPECT_EQ(next.middle.x, 350);
    EXPECT_EQ(next.middle.y, 300);
    EXPECT_EQ(next.middle2.x, 120);
    EXPECT_EQ(next.destination.x, 60);
    EXPECT_EQ(s.spotlight.step(), 1);
}

// The mirrored first control point is pulled back onto the screen (480 x 320, no margins); only
// the right side is tested at the 50-unit margin.
TEST(Spotlight, AMirroredControlPointOffTheScreenIsPulledBack) {
    struct Case {
        Point junction;
        Point oldSecond;
        Point expected;
    };
    const Case cases[] = {
        {{400, 160}, {300, 160}, {430, 160}},  // 500 beyond screenRight - 50
        {{440, 160}, {450, 160}, {430, 160}},  // 430 exactly: stays
        {{20, 160}, {60, 160}, {50, 160}},     // -20 left of the screen
        {{20, 160}, {10, 160}, {30, 160}},     // 30, inside the left margin: stays
        {{240, 300}, {240, 260}, {240, 270}},  // 340 below the screen
        {{240, 300}, {240, 290}, {240, 310}},  // 310, inside the bottom margin: stays
        {{240, 20}, {240, 60}, {240, 50}},     // -20 above the screen
    };
    for (const auto& c : cases) {
        ScriptedSpotlight s;
        s.draws = {c.junction, {0, 0}, c.oldSecond};
        s.steps(201);
        s.draws = {{240, 160}, {240, 160}};
        s.spotlight.move();
        const auto& middle = s.spotlight.segment()->middle;
        EXPECT_EQ(middle.x, c.expected.x) << c.junction.x << "," << c.junction.y;
        EXPECT_EQ(middle.y, c.expected.y) << c.junction.x << "," << c.junction.y;
    }
}

TEST(Spotlight, ThePlayFieldsPointsKeepFiftyUnitsInsideTheVisibleArea) {
    testing_support::TestApp app;
    app.runtime().random().seed(3);
    auto masked = platform::Group::create();
    auto spotlight = Spotlight::forPlayField(masked);
    for (int segment = 0; segment < 60; ++segment) {
        for (int i = 0; i <= Spotlight::kStepsPerSegment; ++i) spotlight.move();
        const auto& s = *spotlight.segment();
        for (const Point p : {s.middle2, s.destination}) {
            EXPECT_GE(p.x, 50);
            EXPECT_LE(p.x, 430);
            EXPECT_GE(p.y, 50);
            EXPECT_LE(p.y, 270);
            EXPECT_EQ(p.x, std::floor(p.x));
        }
    }
}

TEST(Spotlight, ThePointOnTheCircleIsLitAndOneBeyondIsNot) {
    const Point centre{240, 160};
    const double radius = 100 * 1.8;
    EXPECT_TRUE(Spotlight::isLit(centre, radius, 240 + 180, 160));
    EXPECT_TRUE(Spotlight::isLit(centre, radius, 240, 160 - 180));
    EXPECT_FALSE(Spotlight::isLit(centre, radius, 240 + 180.5, 160));
    EXPECT_FALSE(Spotlight::isLit(centre, radius, 240, 160 + 180.5));
}

}  // namespace
