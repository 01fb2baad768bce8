/*
 * Checks that, with version "v1" chosen in the global settings, the short module name and the full
 * name in the old folder lead to the same widget library.
 */
#include "platform/widget/WidgetLibrary.hpp"

#include <gtest/gtest.h>

#include "ModuleRegistry.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using testing_support::TestApp;

TEST(WidgetLibrary, TheResolverServesVersionOneFromTheOldFolder) {
    TestApp app;
    zorvane::registerModules(app.runtime().modules());
    // The setting and the registered modules are in place before the resolver module is loaded and
    // the first name is looked up.
    gv::setGlobal("GVRequireConfig", gv::Table::of({{"widget", "v1"}}));
    platform::require("gvkit.GVRequire");
    const auto widget = platform::requireAs<platform::WidgetLibrary>("widget");
    ASSERT_TRUE(widget);
    EXPECT_EQ(platform::requireAs<platform::WidgetLibrary>("gvkit.old.widget-v1"), widget);
    // Loading it publishes nothing; its loaders do.
    EXPECT_TRUE(gv::globals()->get("widget").isNil());
}
