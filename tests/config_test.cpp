/*
 * Loads the config module through the app's module registry, then checks what that leaves behind:
 * the global application table, walked down by key, and the stage size held in zorvane::Config.
 */
#include "config.hpp"

#include <gtest/gtest.h>

#include "ModuleRegistry.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Value;
using testing_support::TestApp;

TEST(Config, LoadingPublishesTheContentSettings) {
    TestApp app;
    // Registration has to precede the require below, which looks the module up by name.
    zorvane::registerModules(app.runtime().modules());
    platform::require("config");

    const auto application = gv::globalTable("application");
    // Fatal, unlike the EXPECT checks, because the next line dereferences the pointer.
    ASSERT_TRUE(application);
    const auto content = application->table("content");
    ASSERT_TRUE(content);
    const struct {
        const char* key;
        Value value;
    } cases[] = {
        {"width", 320},
        {"height", 480},
        {"orientation", "landscape"},
        {"scale", "letterbox"},
        {"xAlign", "center"},
        {"yAlign", "center"},
        {"fps", 60},
        {"bgWidth", 512},
        {"bgHeight", 384},
    };
    for (const auto& c : cases) {
        // A mismatch doesn't end the loop, and the streamed key tells which case failed.
        EXPECT_EQ(content->get(c.key), c.value) << c.key;
    }

    // Suffixes in ascending order of the device scale they start at.
    const auto suffixes = content->table("imageSuffix");
    ASSERT_TRUE(suffixes);
    const auto entries = suffixes->entries();
    // Stops the test before entries[0] and entries[1] could be read out of range.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (gv::Table::Entry{"-ipad", 1.5}));
    EXPECT_EQ(entries[1], (gv::Table::Entry{"-ipadhd", 4}));

    const auto types = application->table("notification")->table("iphone")->table("types");
    ASSERT_TRUE(types);
    // Comparing the encoded text pins the order too: "sound" ahead of "badge" would fail.
    EXPECT_EQ(gv::json::encode(types), R"(["badge","sound","alert"])");

    // The game runs in landscape: the stage is the content area turned.
    EXPECT_EQ(zorvane::Config::stageWidth, 480);
    EXPECT_EQ(zorvane::Config::stageHeight, 320);
}
