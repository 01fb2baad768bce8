/*
 * Runs the settings database inside a fresh test application. The fixture publishes the
 * configuration globals, then load() requires the module, which opens the database and seeds one
 * row per configured key. Values travel through save() and load() and come back as text. The
 * globals have to be set before the module is required, because seeding reads them.
 */
#include "gvkit/GVSettingsDB.hpp"

#include <gtest/gtest.h>

#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVSettingsDB;
using gv::Table;
using gv::Value;

namespace {

struct SettingsDBFixture : ::testing::Test {
    testing_support::TestApp app;

    SettingsDBFixture() {
        gv::setGlobal("configGV", Table::of({{"debug", true}}));
        // The second key holds both kinds of quote and its default an apostrophe, so seeding has
        // to cope with quoted text as well as save().
        gv::setGlobal("configGVSettings",
                      Table::list({Table::of({{"key", "volume"}, {"defaultValue", 5}}),
                                   Table::of({{"key", "it's \"mine\""}, {"defaultValue", "a'b"}}),
                                   Table::of({{"key", "name"}, {"defaultValue", "player"}})}));
    }
    std::shared_ptr<GVSettingsDB> load() {
        return platform::requireAs<GVSettingsDB>("gvkit.GVSettingsDB");
    }
    static constexpr const char* missingLine =
        "ERROR: [GVSettings DB] Key: unknown not found. Verify config file.";
};

}  // namespace

TEST_F(SettingsDBFixture, LoadingOpensDataDbAndSeedsTheDefaultsAsText) {
    auto settings = load();
    const auto db = gv::global<platform::Database>("db");
    ASSERT_TRUE(db);
    EXPECT_EQ(db->file(), app.documentsDirectory() / "data.db");
    EXPECT_EQ(settings->load("volume"), Value("5"));
    EXPECT_EQ(settings->load("name"), Value("player"));
    EXPECT_EQ(db->query("SELECT count(*) FROM settings")[0][0], Value(3));
}

TEST_F(SettingsDBFixture, KeysAndValuesWithQuotesAreStoredAndReadUnchanged) {
    auto settings = load();
    EXPECT_EQ(settings->load("it's \"mine\""), Value("a'b"));
    settings->save("it's \"mine\"", "'); DROP TABLE settings; --");
    EXPECT_EQ(settings->load("it's \"mine\""), Value("'); DROP TABLE settings; --"));
    EXPECT_EQ(settings->load("volume"), Value("5"));
}

TEST_F(SettingsDBFixture, ASecondStartKeepsSavedValuesAndAddsNewKeys) {
    auto settings = load();
    settings->save("volume", 3);
    EXPECT_EQ(settings->load("volume"), Value("3"));  // numbers come back as their text
    gv::globalTable("configGVSettings")->append(Table::of({{"key", "added"}, {"defaultValue", 1}}));
    // Built directly so that init() runs a second time over the same database; it has to insert
    // "added" yet leave "volume" at 3 instead of returning it to 5.
    auto nextStart = std::make_shared<GVSettingsDB>(platform::requireAs<gv::GVDB>("gvkit.GVDB"));
    nextStart->init();
    EXPECT_EQ(nextStart->load("volume"), Value("3"));
    EXPECT_EQ(nextStart->load("added"), Value("1"));
    EXPECT_FALSE(app.printedContaining("ERROR"));
}

TEST_F(SettingsDBFixture, UnlistedKeysAreNeverStoredAndReportedByTheirBuild) {
    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        gv::globalTable("configGV")->set("debug", debug);
        auto settings = load();
        app.clearPrinted();
        settings->save("unknown", "x");
        // save() prints the line with debug set and stays silent without it, while load() prints
        // it in both rounds. Clearing in between keeps the line from save() from satisfying the
        // check on load().
        EXPECT_EQ(app.printedLine(missingLine), debug);
        app.clearPrinted();
        EXPECT_TRUE(settings->load("unknown").isNil());
        EXPECT_TRUE(app.printedLine(missingLine));
    }
}
