/*
 * Checks rounding of a value up or down onto a sorted bucket list, where a bucket at a given scale
 * stands for bucket times scale. Tables of expected results go through one helper that tries both
 * directions for a row. An empty list or a scale that is not positive still yields a number, and a
 * TestApp captures the warning printed with it.
 */
#include "gvkit/GVNormalizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "support/TestApp.hpp"

using gv::GVNormalizer;
using testing_support::TestApp;

TEST(GVNormalizer, DefaultBucketsRunFromOneToAThousand) {
    const auto& buckets = GVNormalizer::defaultBuckets();
    ASSERT_EQ(buckets.size(), 44u);
    EXPECT_TRUE(std::is_sorted(buckets.begin(), buckets.end()));
    EXPECT_EQ(buckets.front(), 1);
    // The checked places are the ends of runs: 25 at place 20 and 50 at place 25 fit five steps of
    // 5, and 60 to 100 fits four steps of 10.
    EXPECT_EQ(buckets[19], 20);
    EXPECT_EQ(buckets[20], 25);
    EXPECT_EQ(buckets[25], 50);
    EXPECT_EQ(buckets[26], 60);
    EXPECT_EQ(buckets[30], 100);
    EXPECT_EQ(buckets[31], 120);
    EXPECT_EQ(buckets[35], 200);
    EXPECT_EQ(buckets[36], 300);
    EXPECT_EQ(buckets.back(), 1000);
}

namespace {

// A value at a scale and the buckets it rounds up and down to.
struct Rounding {
    double value;
    double scale;
    // Capped at the top bucket, so it can be below the value: 5000 at scale 1 gives 1000.
    double ceil;
    // 0 when the value lies below the first bucket, though 0 is not in the list.
    double floor;
};

void expectRoundings(std::span<const Rounding> cases, std::span<const double> buckets) {
    for (const auto& c : cases) {
        EXPECT_EQ(GVNormalizer::normalizeCeil(c.value, c.scale, buckets), c.ceil)
            << c.value << " at scale " << c.scale;
        EXPECT_EQ(GVNormalizer::normalizeFloor(c.value, c.scale, buckets), c.floor)
            << c.value << " at scale " << c.scale;
    }
}

}  // namespace

TEST(GVNormalizer, RoundsOntoTheDefaultBuckets) {
    // 251 at scale 10 counts as 25.1, between buckets 25 and 30, so it gives 300 and 250.
    const Rounding cases[] = {
        {0, 1, 1, 0},          {0.5, 1, 1, 0},        {1, 1, 1, 1},        {20, 1, 20, 20},
        {21, 1, 25, 20},       {24, 1, 25, 20},       {101, 1, 120, 100},  {999, 1, 1000, 900},
        {1000, 1, 1000, 1000}, {5000, 1, 1000, 1000}, {250, 10, 250, 250}, {251, 10, 300, 250},
        {5, 10, 10, 0},        {2e6, 10, 1e4, 1e4},   {-3, 1, 1, 0},
    };
    expectRoundings(cases, GVNormalizer::defaultBuckets());
}

TEST(GVNormalizer, OneBucketList) {
    const std::vector<double> one{5};
    const Rounding cases[] = {
        {0, 1, 5, 0},  {4.9, 1, 5, 0},  {5, 1, 5, 5},
        {70, 1, 5, 5}, {49, 10, 50, 0}, {50, 10, 50, 50},
    };
    expectRoundings(cases, one);
}

TEST(GVNormalizer, EmptyBucketListKeepsTheValueAndWarns) {
    TestApp app;
    const std::vector<double> none;
    EXPECT_EQ(GVNormalizer::normalizeCeil(37, 1, none), 37);
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVNormalizer : normalizeCeil - the bucket list is empty, the value is kept"));
    // Scale 2 shows that the kept value is not multiplied or divided either.
    EXPECT_EQ(GVNormalizer::normalizeFloor(37, 2, none), 37);
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVNormalizer : normalizeFloor - the bucket list is empty, the value is kept"));
}

TEST(GVNormalizer, ScaleThatIsNotPositiveCountsAsOne) {
    TestApp app;
    for (const double scale : {0.0, -10.0}) {
        // Without this, the lines printed for 0.0 would satisfy the checks for -10.0.
        app.clearPrinted();
        EXPECT_EQ(GVNormalizer::normalizeCeil(21, scale), 25) << scale;
        EXPECT_EQ(GVNormalizer::normalizeFloor(21, scale), 20) << scale;
        EXPECT_TRUE(app.printedLine(
            "WARNING : GVNormalizer : normalizeCeil - scale must be positive, 1 is used"));
        EXPECT_TRUE(app.printedLine(
            "WARNING : GVNormalizer : normalizeFloor - scale must be positive, 1 is used"));
    }
}
