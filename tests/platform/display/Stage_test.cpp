/*
 * These tests check how an output of a given pixel size is mapped to content units, and how
 * content settings are read from a table and applied to a stage. The first works on plain numbers
 * through DisplayMetrics and needs no app; the second parses settings and then hands them to a
 * running stage.
 */
#include "platform/display/Stage.hpp"

#include <gtest/gtest.h>

#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

TEST(Stage, TheContentAreaIsLetterboxedAndCentred) {
    struct Case {
        int width, height;
        double scale, offsetX, offsetY, originX, originY, visibleWidth, visibleHeight;
    };
    // For 1136 x 640 the scale is the smaller of 1136/480 and 640/320, which is 2. The content
    // then takes 960 pixels, leaving 176, so offsetX is 88 pixels, the origin is -88/2 = -44 units
    // and the visible width is 1136/2 = 568.
    const Case cases[] = {
        {960, 640, 2, 0, 0, 0, 0, 480, 320},       {480, 320, 1, 0, 0, 0, 0, 480, 320},
        {1136, 640, 2, 88, 0, -44, 0, 568, 320},   {960, 720, 2, 0, 40, 0, -20, 480, 360},
        {240, 320, 0.5, 0, 80, 0, -160, 480, 640},
    };
    for (const auto& c : cases) {
        const auto m = DisplayMetrics::letterbox(c.width, c.height, 480, 320);
        EXPECT_DOUBLE_EQ(m.pixelScale, c.scale) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(m.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(m.offsetY, c.offsetY);
        EXPECT_DOUBLE_EQ(m.screenOriginX, c.originX);
        EXPECT_DOUBLE_EQ(m.screenOriginY, c.originY);
        EXPECT_DOUBLE_EQ(m.actualContentWidth, c.visibleWidth);
        EXPECT_DOUBLE_EQ(m.actualContentHeight, c.visibleHeight);
        // The output's corners are the visible area's corners.
        const Point corner = m.pixelToContent(c.width, c.height);
        // For 1136 pixels this is (1136 - 88) / 2 = 524, which equals -44 + 568.
        EXPECT_DOUBLE_EQ(corner.x, c.originX + c.visibleWidth);
        EXPECT_DOUBLE_EQ(corner.y, c.originY + c.visibleHeight);
    }
}

TEST(Stage, ContentSettingsFromTheApplicationRecord) {
    auto suffixes = gv::Table::make();
    suffixes->set("-ipad", 1.5);
    suffixes->set("-ipadhd", 4);
    const auto settings = ContentSettings::fromTable(gv::Table::of(
        {{"width", 320}, {"height", 480}, {"bgWidth", 600}, {"imageSuffix", suffixes}}));
    EXPECT_EQ(settings.width, 480);  // given in portrait terms, laid out in landscape
    EXPECT_EQ(settings.height, 320);
    EXPECT_EQ(settings.bgWidth, 600);
    // The record gives no bgHeight, so this value is filled in by fromTable.
    EXPECT_EQ(settings.bgHeight, 384);
    ASSERT_EQ(settings.imageSuffixes.size(), 2u);
    EXPECT_EQ(settings.imageSuffixes[0].suffix, "-ipad");
    // The entry given as 1.5 ends up with the variant scale 2, while 4 stays 4.
    EXPECT_EQ(settings.imageSuffixes[0].variantScale, 2);
    EXPECT_EQ(settings.imageSuffixes[1].variantScale, 4);

    TestApp app;
    // The reported size has to be set before configure, since the point is that the 480 from the
    // settings does not overwrite it.
    app.stage().setReportedContentSize(568, 320);
    app.stage().configure(settings);
    EXPECT_EQ(app.stage().contentWidth(), 568);  // a replaced content size stays
}
