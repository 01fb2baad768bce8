/*
 * Checks how settings move between a JSON file and the record held in memory: stored values are
 * merged with defaults, saves happen at once or are deferred, and unusable files are moved aside.
 * A test usually puts text on disk, starts the module with load() or nextRun(), then compares what
 * read() returns with what stored() decodes from the file. The file has to be prepared before the
 * module starts, since a running module does not look at it again.
 */
#include "gvkit/GVSettingsFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVSettingsFile;
using gv::Table;
using gv::TablePtr;
using gv::Value;
using platform::Files;

namespace {

struct SettingsFixture : ::testing::Test {
    testing_support::TestApp app;
    // Members are initialised in declaration order, so app has to stand above file, whose path is
    // taken from it.
    std::filesystem::path file = app.documentsDirectory() / "GVSettingsFile.json";

    SettingsFixture() {
        gv::setGlobal("configGVSettingsFile",
                      Table::of({{"firstPlay", true},
                                 {"boughtSomething", false},
                                 {"totalPlay", 0},
                                 {"selectedGame", 1},
                                 {"nested", Table::of({{"a", 1}, {"b", 2}})}}));
    }

    std::shared_ptr<GVSettingsFile> load() {
        return platform::requireAs<GVSettingsFile>("gvkit.GVSettingsFile");
    }
    // The module as a later run of the application sees it.
    std::shared_ptr<GVSettingsFile> nextRun() {
        // Built by hand instead of through requireAs(), so that init() runs again and reads the
        // file as it is now.
        auto module = std::make_shared<GVSettingsFile>();
        module->init();
        return module;
    }
    // Decodes the file afresh on each call, so it shows what was saved and not what a module still
    // holds in memory. It gives null when the file cannot be read, so a test that is unsure of the
    // file asserts on the result first.
    TablePtr stored() const {
        const auto text = Files::readText(file);
        return text ? gv::json::decode(*text)->toTable() : nullptr;
    }
};

}  // namespace

TEST_F(SettingsFixture, AFirstRunWarnsStartsFromTheDefaultsAndWritesThem) {
    const auto settings = load();
    EXPECT_EQ(gv::global<GVSettingsFile>("GVSettingsFile"), settings);
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVTableToFile : read - File GVSettingsFile.json does not exist."));
    const auto onDisk = stored();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->boolean("firstPlay"), true);
    EXPECT_EQ(onDisk->boolean("boughtSomething"), false);
    EXPECT_EQ(onDisk->number("totalPlay"), 0);
    EXPECT_EQ(onDisk->number("selectedGame"), 1);
}

TEST_F(SettingsFixture, StoredValuesSurviveTheMergeAndNestedRecordsAreFilledKeyByKey) {
    // The result of writeText() converts to false on success, hence ASSERT_FALSE for a write that
    // has to work.
    ASSERT_FALSE(Files::writeText(file, R"({"firstPlay":false,"totalPlay":0,"nested":{"a":9}})"));
    const auto settings = load();
    EXPECT_EQ(settings->read("firstPlay"), Value(false));
    EXPECT_EQ(settings->read("selectedGame"), Value(1));
    const auto nested = settings->read("nested").asTable();
    // The file has a = 9 and no b, the defaults a = 1 and b = 2. Merging inside the nested record
    // gives 9 and 2; taking the stored record whole would lose b.
    EXPECT_EQ(nested->number("a"), 9);
    EXPECT_EQ(nested->number("b"), 2);
    EXPECT_EQ(stored()->boolean("firstPlay"), false);
}

TEST_F(SettingsFixture, WriteSavesUnlessDeferredAndNothingRemovesTheKey) {
    const auto settings = load();
    settings->write("selectedGame", 3);
    EXPECT_EQ(stored()->number("selectedGame"), 3);
    // With true as the third argument only the record in memory changes, so the file still holds
    // the 0 from the first run.
    settings->write("totalPlay", 7, true);
    EXPECT_EQ(stored()->number("totalPlay"), 0);
    // A nil value takes the key out of the record. This write is not deferred, so it saves the
    // record as a whole.
    settings->write("firstPlay", Value());
    EXPECT_TRUE(settings->read("firstPlay").isNil());
    EXPECT_FALSE(stored()->has("firstPlay"));
    EXPECT_EQ(stored()->number("totalPlay"), 7);  // the deferred change went with that save
}

TEST_F(SettingsFixture, ARecordReadAndChangedInPlaceIsStoredByTheNextSave) {
    const auto settings = load();
    // read() hands out the nested table itself, not a copy: set() on it alters the module's record
    // without any write(), and an explicit save() then brings the change to disk.
    settings->read("nested").asTable()->set("c", 3);
    settings->save();
    EXPECT_EQ(stored()->table("nested")->number("c"), 3);
    EXPECT_EQ(settings->get(), settings->get());
}

TEST_F(SettingsFixture, SuspendAndExitSaveDeferredChanges) {
    for (const char* type : {"applicationSuspend", "applicationExit"}) {
        SCOPED_TRACE(type);
        const auto settings = load();
        // The event's own name serves as the value, so the second round starts with
        // "applicationSuspend" on disk and can pass only if "applicationExit" replaces it.
        settings->write("totalPlay", type, true);
        EXPECT_NE(stored()->string("totalPlay"), type);
        // Resuming must not save; the deferred change has to be still pending when the next event
        // arrives.
        app.runtime().raiseSystemEvent("applicationResume");
        EXPECT_NE(stored()->string("totalPlay"), type);
        app.runtime().raiseSystemEvent(type);
        EXPECT_EQ(stored()->string("totalPlay"), type);
    }
}

TEST_F(SettingsFixture, TheFileIsReadOncePerRunAndASecondRunKeepsWhatTheFirstStored) {
    const auto settings = load();
    settings->write("selectedGame", 2);
    ASSERT_FALSE(Files::writeText(file, R"({"selectedGame":5})"));
    EXPECT_EQ(settings->read("selectedGame"), Value(2));  // the change on disk is not seen
    // save() writes the record from memory over the changed file, so the 5 is lost and the next
    // run finds 2.
    settings->save();
    EXPECT_EQ(nextRun()->read("selectedGame"), Value(2));
}

TEST_F(SettingsFixture, WithoutDefaultsItWarnsAndWritesNothing) {
    // The fixture has already set the defaults, so they are cleared here, before load(), because
    // init() looks them up.
    gv::setGlobal("configGVSettingsFile", Value());
    const auto settings = load();
    EXPECT_TRUE(
        app.printedLine("WARNING : GVSettingsFile : init - configGVSettingsFile not found!"));
    EXPECT_FALSE(Files::exists(file));
    EXPECT_TRUE(settings->get()->empty());
}

TEST_F(SettingsFixture, ADocumentThatHoldsNoRecordIsKeptAsideNotOverwritten) {
    const std::string cases[] = {
        R"({"firstPlay":false,"totalPlay":4)",  // half written
        "\x01\x02 garbage",                     // not JSON at all
        R"("just a text")",                     // JSON, but no record
        "42",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        // The copy kept by the previous case is removed, so that the comparison below can match
        // only a copy made in this round.
        std::filesystem::remove(app.documentsDirectory() / "GVSettingsFile.json.corrupt");
        ASSERT_FALSE(Files::writeText(file, text));
        app.clearPrinted();
        const auto settings = nextRun();
        EXPECT_TRUE(app.printedLine(
            "WARNING : GVSettingsFile : load - GVSettingsFile.json does not hold a JSON record; it "
            "is kept as GVSettingsFile.json.corrupt and the document starts empty."));
        EXPECT_EQ(Files::readText(app.documentsDirectory() / "GVSettingsFile.json.corrupt"), text);
        // Starting empty still means merging the defaults, and the result is saved under the
        // original name beside the kept copy.
        EXPECT_EQ(settings->read("firstPlay"), Value(true));
        EXPECT_EQ(stored()->boolean("firstPlay"), true);
    }
}

TEST_F(SettingsFixture, WhatCannotBeAJsonRecordIsKeptAsideAndTheRunGoesOn) {
    // The surrounding record is a level of its own, so kMaxDepth opening brackets inside it go one
    // past the limit: 1 + 200 = 201 levels.
    const std::string deepest(gv::json::kMaxDepth, '[');
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"nested one level too deep",
         [&] {
             ASSERT_FALSE(Files::writeText(
                 file, R"({"a":)" + deepest + "]" + std::string(gv::json::kMaxDepth, ']') + "}"));
         },
         "nested deeper than 200 levels"},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(file); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both paths are cleared because each round leaves a new settings file and a kept copy
        // behind, and mkfifo() fails when its path already exists.
        std::filesystem::remove_all(file);
        std::filesystem::remove_all(app.documentsDirectory() / "GVSettingsFile.json.corrupt");
        c.damage();
        app.clearPrinted();
        const auto settings = nextRun();
        EXPECT_TRUE(app.printedContaining(c.reason));
        EXPECT_TRUE(app.printedContaining("it is kept as GVSettingsFile.json.corrupt"));
        // symlink_status() examines the directory entry without opening it, which matters here
        // because the kept item may be a pipe, and opening a pipe for reading can block until a
        // writer appears.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(
            app.documentsDirectory() / "GVSettingsFile.json.corrupt")));
        EXPECT_EQ(settings->read("firstPlay"), Value(true));
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->boolean("firstPlay"), true);
    }
}

TEST_F(SettingsFixture, ADocumentNestedToTheLimitIsReadAndSavedBack) {
    // The record is one level; its value brings the rest.
    const int inner = gv::json::kMaxDepth - 1;
    const std::string value = std::string(inner, '[') + "1" + std::string(inner, ']');
    ASSERT_FALSE(Files::writeText(file, R"({"deep":)" + value + "}"));
    const auto settings = nextRun();
    app.clearPrinted();
    // Writing another key saves the whole record, which shows that encoding accepts the same depth
    // as decoding.
    settings->write("selectedGame", 2);
    EXPECT_FALSE(app.printedContaining("WARNING"));
    const auto text = Files::readText(file);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(R"("deep":)" + value), std::string::npos);
}

TEST_F(SettingsFixture, StoredValuesOfTheWrongKindTakeTheirDefaultsAndTheRestStays) {
    ASSERT_FALSE(Files::writeText(
        file,
        R"({"firstPlay":"no","totalPlay":[7],"selectedGame":3,"nested":{"a":"x","b":5},"own":"kept"})"));
    const auto settings = nextRun();
    // Each warning names the misfit by its path, so a key inside a record appears as "nested.a".
    for (const char* line :
         {"WARNING : GVSettingsFile : load - GVSettingsFile.json: \"firstPlay\" holds a string "
          "where a boolean belongs; it takes its default.",
          "WARNING : GVSettingsFile : load - GVSettingsFile.json: \"totalPlay\" holds a table "
          "where a number belongs; it takes its default.",
          "WARNING : GVSettingsFile : load - GVSettingsFile.json: \"nested.a\" holds a string "
          "where a number belongs; it takes its default."}) {
        EXPECT_TRUE(app.printedLine(line)) << line;
    }
    // Defaults replace just the values of the wrong kind. Inside nested, a goes back to 1 while b
    // keeps its 5, and "own", which has no default to be compared with, stays as stored.
    EXPECT_EQ(settings->read("firstPlay"), Value(true));
    EXPECT_EQ(settings->read("totalPlay"), Value(0));
    EXPECT_EQ(settings->read("selectedGame"), Value(3));
    EXPECT_EQ(settings->read("own"), Value("kept"));
    EXPECT_EQ(settings->read("nested").asTable()->get("a"), Value(1));
    EXPECT_EQ(settings->read("nested").asTable()->get("b"), Value(5));
    // The corrected record reaches the file during the start itself, since no write() or save()
    // was called here.
    EXPECT_EQ(stored()->get("totalPlay"), Value(0));
}

TEST_F(SettingsFixture, TextThatIsNotUtf8IsReadAndSavedWithReplacementCharacters) {
    // The byte E9 opens a three-byte sequence in UTF-8, but a quote follows it, so it is replaced
    // by U+FFFD, whose own bytes are EF BF BD.
    ASSERT_FALSE(Files::writeText(file, "{\"name\":\"caf\xE9\",\"selectedGame\":2}"));
    const auto settings = nextRun();
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVTableToFile : read - File GVSettingsFile.json holds text that is not valid "
        "UTF-8; it reads as U+FFFD."));
    EXPECT_EQ(settings->read("selectedGame"), Value(2));
    EXPECT_EQ(settings->read("name"), Value("caf\xEF\xBF\xBD"));
    // Text the game puts into the settings is saved the same way.
    settings->write("player", std::string("a\xFF"));
    // The byte FF cannot occur in UTF-8, so it is replaced on the way to disk; without that the
    // saved document would not be valid JSON text.
    EXPECT_EQ(stored()->get("player"), Value("a\xEF\xBF\xBD"));
}

TEST_F(SettingsFixture, AFailedSaveIsReportedAndTheRecordStays) {
    const auto settings = load();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);  // nothing can replace a folder
    app.clearPrinted();
    settings->write("selectedGame", 3);
    EXPECT_TRUE(app.printedContaining(
        "WARNING : GVTableToFile : write - File GVSettingsFile.json could not be written ("));
    // A failed save is not undone in memory: read() gives the new value although the file could
    // not take it.
    EXPECT_EQ(settings->read("selectedGame"), Value(3));
}
