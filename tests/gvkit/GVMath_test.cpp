/*
 * Checks the geometry, vector and random helpers in two forms: as static C++ functions working on
 * plain structs, and as global functions that take and return tables. The globals exist only after
 * a GVMath object has been constructed, so the tests that call them first make a TestApp and then
 * a module. Results that are exact in floating point are compared with EXPECT_EQ; those that pass
 * through pi or a division get a tolerance.
 */
#include "gvkit/GVMath.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Shape.hpp"
#include "support/TestApp.hpp"

using gv::GVMath;
using gv::Value;
using gv::Vector2;
using testing_support::TestApp;

TEST(GVMath, PointInTriangle) {
    const Vector2 a{0, 0}, b{10, 0}, c{0, 10};
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The long side runs along x + y = 10, so {5, 5} lies on it and counts as inside, while {6, 6}
    // sums to 12 and is out. The last point is only 0.001 beyond the side y = 0, which shows that
    // the edges are included without any slack.
    const Case cases[] = {
        {{0, 0}, true}, {{10, 0}, true}, {{0, 10}, true},  // corners
        {{5, 0}, true}, {{0, 5}, true},  {{5, 5}, true},   // edge midpoints
        {{2, 2}, true}, {{6, 6}, false}, {{-1, 1}, false}, {{1, -0.001}, false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(GVMath::pPointInTriangle(k.p, a, b, c), k.inside) << k.p.x << "," << k.p.y;
    }
    // Corners on one line: nothing is inside, not even the corners.
    EXPECT_FALSE(GVMath::pPointInTriangle({5, 5}, {0, 0}, {5, 5}, {10, 10}));
    EXPECT_FALSE(GVMath::pPointInTriangle({0, 0}, {0, 0}, {5, 5}, {10, 10}));
}

TEST(GVMath, PointInRectForBothCornerOrders) {
    const Vector2 tl{0, 0}, tr{10, 0}, br{10, 10}, bl{0, 10};
    // A point near each corner and the centre are tried with the last two corners swapped, so a
    // caller may list the corners around the outline or row by row.
    for (const Vector2 p :
         {Vector2{1, 1}, Vector2{9, 9}, Vector2{9, 1}, Vector2{1, 9}, Vector2{5, 5}}) {
        EXPECT_TRUE(GVMath::pPointInRect(p, tl, tr, br, bl)) << p.x << "," << p.y;  // around
        EXPECT_TRUE(GVMath::pPointInRect(p, tl, tr, bl, br)) << p.x << "," << p.y;  // rows
    }
    EXPECT_FALSE(GVMath::pPointInRect({11, 5}, tl, tr, br, bl));
}

TEST(GVMath, DistancesAndClosestPoints) {
    const Vector2 a{0, 0}, b{10, 0};
    EXPECT_EQ(GVMath::distanceBetweenTwoPoints({0, 0}, {3, 4}), 5);
    EXPECT_FALSE(GVMath::pPointInCircle({3, 4}, {0, 0}, 5));  // strict
    EXPECT_TRUE(GVMath::pPointInCircle({3, 3.9}, {0, 0}, 5));
    // U is the place of the projection on the line as a fraction of the way from a to b: 5 / 10 =
    // 0.5. It is not limited to 0..1, so x = 20 gives 2; the segment functions below do limit it
    // and stop at an end point.
    EXPECT_EQ(GVMath::closestPointOnLineU({5, 7}, a, b), 0.5);
    EXPECT_EQ(GVMath::closestPointOnLineU({20, 7}, a, b), 2);
    struct Case {
        Vector2 p;
        Vector2 closest;
        double distance;
    };
    // Beyond an end the distance is measured to that end: {15, 3} is 5 past b and 3 to the side,
    // so the root of 34, and {-4, -3} is 5 from a. Between the ends only the perpendicular part
    // counts.
    const Case cases[] = {
        {{15, 3}, {10, 0}, std::hypot(5, 3)},  // beyond b
        {{-4, -3}, {0, 0}, 5},                 // before a
        {{4, 2}, {4, 0}, 2},
    };
    for (const auto& k : cases) {
        const auto closest = GVMath::closestPointOnLineSegment(k.p, a, b);
        EXPECT_EQ(closest.x, k.closest.x);
        EXPECT_EQ(closest.y, k.closest.y);
        EXPECT_DOUBLE_EQ(GVMath::distanceToLineSegment(k.p, a, b), k.distance);
    }
    // A segment of length zero has no direction to project onto; the shared end point is the
    // answer instead of a division by zero.
    const auto same = GVMath::closestPointOnLineSegment({9, 9}, {2, 3}, {2, 3});
    EXPECT_EQ(same.x, 2);
    EXPECT_EQ(same.y, 3);

    // The arguments are centre, width and height: 50 -/+ 20 gives left and right, 20 -/+ 5 gives
    // top and bottom. v3 is the bottom right corner.
    const auto rect = GVMath::getObjectRect({50, 20}, 40, 10);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.right, 70);
    EXPECT_EQ(rect.top, 15);
    EXPECT_EQ(rect.bottom, 25);
    EXPECT_EQ(rect.v3.x, 70);
    EXPECT_EQ(rect.v3.y, 25);
    EXPECT_EQ(GVMath::distanceToRect({50, 0}, rect), 15);   // above the top side
    EXPECT_EQ(GVMath::distanceToRect({80, 20}, rect), 10);  // right of the right side
    EXPECT_EQ(GVMath::distanceToRect({50, 21}, rect), 4);   // inside, nearest the bottom
}

TEST(GVMath, TheRectOfADisplayObjectIsCentredOnItsOriginInContentCoordinates) {
    TestApp app;
    GVMath module;
    const auto group = platform::display::newGroup();
    group->setPosition(100, 50);
    group->setScale(2, 1);
    const auto rect = platform::display::newRect(group, 30, 15, 40, 10);  // centred on (50, 20)
    // The group's scale applies before its position: x is 100 + 2 * 50 = 200 with a half width of
    // 2 * 20 = 40, so 160 to 240. The y scale is 1, so y is 50 + 20 = 70 with a half height of 5,
    // so 65 to 75.
    const auto table = gv::globals()->get("getObjectRect").call({Value(rect)}).toTable();
    ASSERT_TRUE(table);
    // In content coordinates the centre is (200, 70) and the size 80 by 10.
    const struct {
        const char* key;
        double value;
    } sides[] = {{"left", 160}, {"right", 240}, {"top", 65}, {"bottom", 75}};
    for (const auto& side : sides) EXPECT_EQ(table->get(side.key), Value(side.value)) << side.key;
    // The corners run around the outline from the top left: top right, bottom right, bottom left.
    const struct {
        const char* corner;
        double x, y;
    } corners[] = {{"v1", 160, 65}, {"v2", 240, 65}, {"v3", 240, 75}, {"v4", 160, 75}};
    for (const auto& c : corners) {
        EXPECT_EQ(table->table(c.corner)->get("x"), Value(c.x)) << c.corner;
        EXPECT_EQ(table->table(c.corner)->get("y"), Value(c.y)) << c.corner;
    }
    // The published rectangle is what distanceToRect measures.
    EXPECT_EQ(gv::globals()
                  ->get("distanceToRect")
                  .call({Value(gv::Table::of({{"x", 200}, {"y", 0}})), Value(table)}),
              Value(65));
    // An argument that is no display object gives nil, not an error.
    EXPECT_TRUE(gv::globals()->get("getObjectRect").call({Value("no object")}).isNil());
}

TEST(GVMath, RectanglesThatTouchIntersect) {
    // Each rectangle is a pair of ranges, one per axis, and both ends belong to it. Sharing the
    // single value 10 is therefore enough, and starting at 11 leaves a gap.
    const gv::RectBounds first{0, 10, 0, 10};
    EXPECT_TRUE(GVMath::rectIntersectsRect(first, {10, 20, 0, 10}));
    EXPECT_FALSE(GVMath::rectIntersectsRect(first, {11, 21, 0, 10}));
    EXPECT_TRUE(GVMath::rectIntersectsRect(first, {10, 20, 10, 20}));  // a corner
    EXPECT_FALSE(GVMath::rectIntersectsRect(first, {0, 10, -20, -1}));
}

TEST(GVMath, Vectors) {
    Vector2 v{3, 4};
    EXPECT_EQ(GVMath::vectorNorm(v), 5);
    // Changes the vector it is given, as rotateVector does below, so a caller that still needs the
    // old value must copy it first.
    GVMath::normalizeVector(v);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);
    Vector2 r{1, 0};
    GVMath::rotateVector(r, std::numbers::pi / 2);
    EXPECT_NEAR(r.x, 0, 1e-12);
    EXPECT_NEAR(r.y, 1, 1e-12);
    Vector2 zero;
    // Caught by hand, since the text of the message is checked as well as the type.
    try {
        GVMath::normalizeVector(zero);
        FAIL() << "the zero vector cannot be normalised";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(),
                     "ERROR : GVMath : normalizeVector - the zero vector has no direction");
    }
}

TEST(GVMath, RandomDraws) {
    TestApp app;
    // A range of no width leaves one possible result, whatever the third argument is.
    for (int count : {1, 3, 25}) EXPECT_EQ(GVMath::normalRandom(10, 10, count), 10);
    for (int i = 0; i < 1000; ++i) {
        const double r = GVMath::normalRandom(0, 1);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
    // An entry is a value and its frequency. One with frequency 0 is never drawn, so 7 must come
    // up each time; when no frequency is above 0, or the list is empty, the result is nil.
    const std::vector<gv::WeightedEntry> weighted{{5, 0}, {7, 2}};
    for (int i = 0; i < 200; ++i) EXPECT_EQ(GVMath::drawNumberFromDistribution(weighted), Value(7));
    EXPECT_TRUE(GVMath::drawNumberFromDistribution({}).isNil());
    EXPECT_TRUE(GVMath::drawNumberFromDistribution({{1, 0}, {2, 0}}).isNil());

    // Each entry with probability freq / total.
    const std::vector<gv::WeightedEntry> thirds{{"a", 1}, {"b", 2}};
    int b = 0;
    // The comparison adds 1 for each "b". Over 3000 draws the share has a standard deviation of
    // about 0.009, so the margin of 0.05 leaves more than five of them and a chance failure is
    // very unlikely.
    for (int i = 0; i < 3000; ++i) b += GVMath::drawNumberFromDistribution(thirds) == Value("b");
    EXPECT_NEAR(b / 3000.0, 2.0 / 3, 0.05);
}

TEST(GVMath, PublishesGlobalsOverTables) {
    TestApp app;
    GVMath module;
    // This global is a table to index, not a function to call. Each entry is the smallest prime
    // strictly above its index, so 13, itself a prime, gives 17. Index 112 still has an entry; 113
    // and -1 have none and read as nil.
    const auto nextPrime = gv::globalTable("nextPrime");
    ASSERT_TRUE(nextPrime);
    struct Case {
        int index;
        Value prime;
    };
    for (const auto& [index, prime] : {Case{0, 2}, Case{1, 2}, Case{2, 3}, Case{13, 17},
                                       Case{112, 113}, Case{113, Value()}, Case{-1, Value()}}) {
        EXPECT_EQ(nextPrime->get(index), prime) << index;
    }

    const auto point = [](double x, double y) {
        return Value(gv::Table::of({{"x", x}, {"y", y}}));
    };
    const auto global = [](const char* name) { return gv::globals()->get(name); };
    EXPECT_EQ(global("distanceBetweenTwoPoints").call({point(0, 0), point(3, 4)}), Value(5));
    EXPECT_EQ(global("pPointInCircle").call({point(0, 0), point(1, 1), 2}), Value(true));
    const auto closest =
        global("closestPointOnLineSegment").call({point(20, 5), point(0, 0), point(10, 0)});
    EXPECT_EQ(closest.asTable()->get("x"), Value(10));
    const auto rectangle = [](double l, double r) {
        return Value(gv::Table::of({{"left", l}, {"right", r}, {"top", 0}, {"bottom", 10}}));
    };
    EXPECT_EQ(global("rectIntersectsRect").call({rectangle(0, 10), rectangle(10, 20)}),
              Value(true));
    // The same table goes through both calls: half a turn takes (0, 2) to about (0, -2), and
    // normalising that gives -1. The last check thus depends on the rotation having changed v
    // itself.
    const auto v = point(0, 2);
    EXPECT_EQ(global("rotateVector").call({v, std::numbers::pi}), v);  // in place
    EXPECT_NEAR(v.asTable()->numberOr("y", 0), -2, 1e-12);
    global("normalizeVector").call({v});
    EXPECT_NEAR(v.asTable()->numberOr("y", 0), -1, 1e-12);
    // The table form names its fields "number" and "freq". A single entry holds all the weight,
    // which makes the draw certain.
    const auto entries = gv::Table::list({Value(gv::Table::of({{"number", "x"}, {"freq", 1}}))});
    EXPECT_EQ(global("drawNumberFromDistribution").call({Value(entries)}), Value("x"));
}
