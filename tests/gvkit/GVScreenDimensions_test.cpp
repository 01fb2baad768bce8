/*
 * Loads GVScreenDimensions for several output sizes and device models and checks the globals it
 * publishes, in content units. The content area of 480 by 320 sits in the middle of the visible
 * area, so extra room appears as equal margins and a negative screenX or screenY. Output size and
 * device have to be set before the module is loaded, because it computes its values once, at that
 * moment. It also changes the size the stage reports and keeps the former size in a table.
 */
#include "gvkit/GVScreenDimensions.hpp"

#include <gtest/gtest.h>

#include "ModuleRegistry.hpp"
#include "platform/core/Globals.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using testing_support::TestApp;

namespace {

double global(const char* name) {
    // Lies outside the expected values, so a global that was not set fails the check instead of
    // passing for 0.
    return gv::globals()->numberOr(name, -9999);
}

}  // namespace

TEST(GVScreenDimensions, TheVisibleAreaForEachScreenAndModel) {
    struct Case {
        int width, height;
        const char* model;
        double screenX, screenY, screenWidth, screenHeight, centerY, reportedHeight;
    };
    // 1024 / 1.875 is about 546.13 units, 66.13 more than 480, so each side gains about 33.07.
    const double kindleX = -(1024 / 1.875 - 480) / 2;  // 600 high: 1.875 pixels per unit
    // The smaller of the two ratios is the scale. 1136 by 640 gives 2, so 568 units are visible
    // and 88 / 2 = 44 lie on each side. 1024 by 768 gives 1024 / 480, so 360 units are visible in
    // height and screenY is -20.
    const Case cases[] = {
        // The content area's own proportions: nothing more is visible.
        {960, 640, "Desktop", 0, 0, 480, 320, 160, 320},
        {480, 320, "iPhone", 0, 0, 480, 320, 160, 320},
        // Wider: margins left and right.
        {1136, 640, "iPhone", -44, 0, 568, 320, 160, 320},
        // Taller: margins above and below.
        {1024, 768, "iPad", 0, -(768 / (1024 / 480.0) - 320) / 2, 480, 768 / (1024 / 480.0), 160,
         768 / (1024 / 480.0)},
        // The bottom comes up by 10 and the centre by 5; the display keeps the full height.
        {1024, 600, "Kindle Fire", kindleX, 0, 480 - 2 * kindleX, 310, 155, 320},
        // Only that exact model.
        {1024, 600, "Kindle Fire HD", kindleX, 0, 480 - 2 * kindleX, 320, 160, 320},
    };
    for (const auto& c : cases) {
        TestApp app;
        zorvane::registerModules(app.runtime().modules());
        app.setOutputSize(c.width, c.height);
        // Replaces the device before the load, since the model decides whether the bottom edge is
        // raised.
        app.runtime().setService(std::make_shared<platform::DeviceInfo>(
            platform::DeviceProfile{"iPhone OS", c.model, "arm", {}, {}}));
        platform::require("gvkit.GVScreenDimensions");
        const std::string label =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.model;
        EXPECT_NEAR(global("screenX"), c.screenX, 1e-9) << label;
        EXPECT_NEAR(global("screenY"), c.screenY, 1e-9) << label;
        EXPECT_NEAR(global("screenWidth"), c.screenWidth, 1e-9) << label;
        EXPECT_NEAR(global("screenHeight"), c.screenHeight, 1e-9) << label;
        EXPECT_NEAR(global("screenLeft"), c.screenX, 1e-9) << label;
        EXPECT_NEAR(global("screenRight"), c.screenX + c.screenWidth, 1e-9) << label;
        // The margins are equal, so the right edge mirrors the left one about the content area.
        EXPECT_NEAR(global("screenRight"), 480 - c.screenX, 1e-9) << label;
        EXPECT_NEAR(global("screenTop"), c.screenY, 1e-9) << label;
        EXPECT_NEAR(global("screenBottom"), c.screenY + c.screenHeight, 1e-9) << label;
        EXPECT_EQ(global("centerX"), 240) << label;
        EXPECT_EQ(global("centerY"), c.centerY) << label;

        // The stage now reports the visible area, so code that needs the configured size has to
        // read GV.old.display.
        auto& stage = app.stage();
        EXPECT_NEAR(stage.contentWidth(), c.screenWidth, 1e-9) << label;
        EXPECT_NEAR(stage.contentHeight(), c.reportedHeight, 1e-9) << label;
        const auto old = gv::globalTable("GV")->table("old")->table("display");
        ASSERT_TRUE(old);
        EXPECT_EQ(old->numberOr("contentWidth", 0), 480);
        EXPECT_EQ(old->numberOr("contentHeight", 0), 320);
    }
}

TEST(GVScreenDimensions, ValuesAreTakenOnceAtLoad) {
    TestApp app;
    zorvane::registerModules(app.runtime().modules());
    platform::require("gvkit.GVScreenDimensions");
    app.setOutputSize(1136, 640);
    // The module is already loaded, so this computes nothing: a fresh load at this size would give
    // 568.
    platform::require("gvkit.GVScreenDimensions");
    EXPECT_EQ(global("screenWidth"), 480);
}
