/*
 * Loads JSON files as shared records through dotted names, using a temporary resource folder
 * filled by each test. A record with a sheet gains getSheet and getFrameIndex; others stay as
 * read. The require function throws when nothing can be loaded, while readDataModule returns an
 * empty result for a malformed name.
 */
#include "platform/display/DataModules.hpp"

#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using testing_support::TestApp;

TEST(DataModules, ADescriptorIsReadByItsDottedPathWithItsOperations) {
    TestApp app;
    app.useTemporaryResources();
    // Dots in the name become folders and .json is added, so this file answers to
    // assets.ScreenGame.Strip-sheet.
    fixtures::writeText(app.temporaryDirectory() / "assets" / "ScreenGame" / "Strip-sheet.json",
                        fixtures::fourColourDescriptor());
    const auto record = platform::require("assets.ScreenGame.Strip-sheet").toTable();
    ASSERT_TRUE(record);
    const auto getSheet = record->get("getSheet");
    const auto getFrameIndex = record->get("getFrameIndex");
    EXPECT_EQ(getSheet.call(), record->get("sheet"));
    EXPECT_EQ(getSheet.call({record}), record->get("sheet"));  // called with the record first
    EXPECT_EQ(getFrameIndex.call({"c"}), gv::Value(3));
    // The record itself may come first and is skipped, so both call styles find the name; indices
    // count from one.
    EXPECT_EQ(getFrameIndex.call({record, "d"}), gv::Value(4));
    EXPECT_TRUE(getFrameIndex.call({"zz"}).isNil());
    // Loaded once: every user shares the record.
    EXPECT_EQ(platform::require("assets.ScreenGame.Strip-sheet").toTable(), record);
}

TEST(DataModules, RecordsWithoutASheetAreReadAsTheyStand) {
    TestApp app;
    app.useTemporaryResources();
    fixtures::writeText(app.temporaryDirectory() / "assets" / "level.json", R"({"tiles": [1, 2]})");
    const auto record = platform::require("assets.level").toTable();
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->has("getSheet"));
    EXPECT_EQ(record->table("tiles")->length(), 2u);
}

TEST(DataModules, MissingBrokenAndForeignNamesAreRefused) {
    TestApp app;
    app.useTemporaryResources();
    fixtures::writeText(app.temporaryDirectory() / "assets" / "broken.json", "{\"sheet\": ");
    // This file exists, so assets/../secret is refused for its form and not because nothing is
    // there.
    fixtures::writeText(app.temporaryDirectory() / "secret.json", "{}");
    EXPECT_THROW(platform::require("assets.nothing"), platform::ModuleError);
    // Caught by hand because the message must name the module.
    try {
        platform::require("assets.broken");
        ADD_FAILURE() << "a broken file must not load";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("data module 'assets.broken'"), std::string::npos);
    }
    // Names are paths of parts: nothing can step outside the resource folder.
    for (const char* name : {"assets..secret", "assets/../secret", ".secret", "assets.", ""}) {
        EXPECT_FALSE(platform::readDataModule(app.runtime(), name)) << name;
    }
}
