/*
 * Checks how GVScoreNormalizer reduces play counts and scores to coarse steps; the score's scale
 * is read from configGVScore at each call, so the table can change between calls.
 */
#include "gvkit/GVScoreNormalizer.hpp"

#include <gtest/gtest.h>

#include "ModuleRegistry.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVScoreNormalizer;
using gv::Value;
using testing_support::TestApp;

TEST(GVScoreNormalizer, PlayCountsBelowTwentyAreNumbersThenTexts) {
    ASSERT_EQ(GVScoreNormalizer::playCountBuckets().size(), 27u);
    struct Case {
        double count;
        Value expected;
    };
    // Counts fall to the lower bound of their step: 19.5 gives 19 and 49 gives "45+". From 50 on
    // the steps are wider, so 99 is still "50+".
    const Case cases[] = {
        {0, 0},      {1, 1},      {19, 19},    {19.5, 19},  {20, "20+"},   {24, "20+"},
        {25, "25+"}, {49, "45+"}, {50, "50+"}, {99, "50+"}, {100, "100+"}, {150, "100+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GVScoreNormalizer::normalizePlayCount(c.count), c.expected) << c.count;
    }
}

TEST(GVScoreNormalizer, ScoresUseTheConfiguredScale) {
    TestApp app;
    zorvane::registerModules(app.runtime().modules());
    ASSERT_TRUE(platform::requireAs<GVScoreNormalizer>("gvkit.GVScoreNormalizer"));

    // Without configGVScore, or without its scale, the scale is 1.
    EXPECT_EQ(GVScoreNormalizer::normalize(21), 25);
    gv::setGlobal("configGVScore", gv::Table::make());
    EXPECT_EQ(GVScoreNormalizer::normalize(21), 25);

    // Scores go up instead: 21 became 25 at scale 1, 251 becomes 300 at scale 10, and a million is
    // held at 10000.
    gv::setGlobal("configGVScore", gv::Table::of({{"scale", 10}}));
    EXPECT_EQ(GVScoreNormalizer::normalize(251), 300);
    EXPECT_EQ(GVScoreNormalizer::normalize(1e6), 10000);
}
