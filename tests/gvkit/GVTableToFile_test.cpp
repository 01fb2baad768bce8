/*
 * Saves tables as JSON files through the module, reads them back and checks what is returned and
 * printed when that fails. Reading gives the table, false when there is no file or no text in it,
 * and nil when the text cannot be decoded, so a caller can tell a damaged file from an absent one.
 * A failed write returns false with a warning and leaves an earlier file in place, but writing nil
 * throws. The tests prepare files directly with Files::writeText, whose result is false on
 * success.
 */
#include "gvkit/GVTableToFile.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVTableToFile;
using gv::Table;
using gv::Value;
using platform::Files;

namespace {

// The order of the members matters: the app is built before the module is loaded into it and is
// destroyed after the fixture has let go of the module.
struct TableToFileFixture : ::testing::Test {
    testing_support::TestApp app;
    std::shared_ptr<GVTableToFile> files =
        platform::requireAs<GVTableToFile>("gvkit.GVTableToFile");
};

}  // namespace

TEST_F(TableToFileFixture, LoadingPublishesTheModule) {
    EXPECT_EQ(gv::global<GVTableToFile>("GVTableToFile"), files);
}

TEST_F(TableToFileFixture, WritesAndReadsARecordAsJsonInTheDocumentsFolderByDefault) {
    // Without further arguments both write and read use data.txt in the documents folder. The text
    // is compared exactly, so the encoder must add no spaces.
    files->write(Table::of({{"a", 1}, {"list", Table::list({"x", "y"})}}));
    EXPECT_EQ(Files::readText(app.documentsDirectory() / "data.txt"),
              R"({"a":1,"list":["x","y"]})");
    const auto read = files->read().asTable();
    EXPECT_EQ(read->number("a"), 1);
    EXPECT_EQ(read->table("list")->string(2), "y");

    // The folder is not remembered between calls: a file written to the temporary folder has to be
    // read with the same folder argument.
    files->write(Table::of({{"t", true}}), "other.json", GVTableToFile::Folder::Temporary);
    EXPECT_TRUE(Files::exists(app.temporaryDirectory() / "other.json"));
    EXPECT_EQ(files->read("other.json", GVTableToFile::Folder::Temporary).asTable()->boolean("t"),
              true);
}

TEST_F(TableToFileFixture, AMissingFileReadsAsFalseWithAWarning) {
    EXPECT_EQ(files->read("nothing.json"), Value(false));
    EXPECT_TRUE(
        app.printedLine("WARNING : GVTableToFile : read - File nothing.json does not exist."));
    ASSERT_FALSE(Files::writeText(app.documentsDirectory() / "empty.json", ""));
    EXPECT_EQ(files->read("empty.json"), Value(false));  // no text counts as no file
}

TEST_F(TableToFileFixture, TextThatIsNotJsonDecodesToNothingAndSaysSo) {
    // The text breaks off in the middle of a word. The file exists, so the result is nil rather
    // than false, and the warning about a missing file must not appear.
    ASSERT_FALSE(Files::writeText(app.documentsDirectory() / "bad.json", "{\"a\": tru"));
    EXPECT_TRUE(files->read("bad.json").isNil());
    EXPECT_TRUE(app.printedContaining(
        "WARNING : GVTableToFile : read - File bad.json could not be decoded"));
    EXPECT_FALSE(app.printedContaining("does not exist"));
}

TEST_F(TableToFileFixture, ASeedIsCopiedIntoPlaceOnceAndTheCopyIsReadAfterwards) {
    ASSERT_FALSE(Files::writeText(app.temporaryDirectory() / "seed.json", R"({"level":1})"));
    // The seed names its own folder, while the file being read stays in the default one, as the
    // empty folder argument asks.
    const GVTableToFile::Seed seed{"seed.json", GVTableToFile::Folder::Temporary};
    EXPECT_EQ(files->read("levels.json", std::nullopt, seed).asTable()->number("level"), 1);
    EXPECT_EQ(Files::readText(app.documentsDirectory() / "levels.json"), R"({"level":1})");

    // The seed now says level 2, but the copy made by the first read exists and wins, so the level
    // read is still 1. Otherwise a changed seed would overwrite saved data.
    ASSERT_FALSE(Files::writeText(app.temporaryDirectory() / "seed.json", R"({"level":2})"));
    EXPECT_EQ(files->read("levels.json", std::nullopt, seed).asTable()->number("level"), 1);
    // A seed that is absent itself changes nothing: the read fails as for any missing file, and
    // the warning names the requested file and not the seed.
    EXPECT_EQ(files->read("none.json", std::nullopt, GVTableToFile::Seed{"missing.json"}),
              Value(false));
    EXPECT_TRUE(app.printedLine("WARNING : GVTableToFile : read - File none.json does not exist."));
}

TEST_F(TableToFileFixture, WritingNothingIsAnErrorAndAFailedWriteIsReported) {
    try {
        files->write(Value());
        // Reached only if write did not throw; without it the test would pass in silence.
        FAIL() << "expected the assertion";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : GVTableToFile : write - table to write is nil!");
    }
    // A folder that already has the target's name cannot be written as a file. The reason in the
    // brackets depends on the system, so the expected text stops at the opening one.
    std::filesystem::create_directory(app.documentsDirectory() / "taken.json");
    EXPECT_FALSE(files->write(Table::of({{"a", 1}}), "taken.json"));
    EXPECT_TRUE(app.printedContaining(
        "WARNING : GVTableToFile : write - File taken.json could not be written ("));
}

TEST_F(TableToFileFixture, KeepingAsideFindsAFreeName) {
    const auto dir = app.documentsDirectory();
    ASSERT_FALSE(Files::writeText(dir / "doc.json", "one"));
    EXPECT_EQ(files->keepAside("doc.json"), "doc.json.corrupt");
    // The first name is now taken, so the second copy gets a number, starting at 2, and the
    // earlier copy keeps its text.
    ASSERT_FALSE(Files::writeText(dir / "doc.json", "two"));
    EXPECT_EQ(files->keepAside("doc.json"), "doc.json.corrupt2");
    EXPECT_EQ(Files::readText(dir / "doc.json.corrupt"), "one");
    EXPECT_EQ(Files::readText(dir / "doc.json.corrupt2"), "two");
    EXPECT_FALSE(files->keepAside("absent.json"));
}

TEST_F(TableToFileFixture, ARecordThatCannotBeEncodedIsReportedWithItsFileWhichStays) {
    // Nested in code one level beyond what the encoder writes.
    auto record = Table::of({{"leaf", 1}});
    // The innermost table is a level of its own and the loop puts kMaxDepth more around it, which
    // makes kMaxDepth + 1 in all.
    for (int level = 1; level <= gv::json::kMaxDepth; ++level) {
        record = Table::of({{"inner", record}});
    }
    const auto path = app.documentsDirectory() / "doc.json";
    // An earlier record in the same file. It must survive the failed write, so a record that
    // cannot be encoded may not cost the player's last good data.
    ASSERT_FALSE(Files::writeText(path, R"({"coins":12})"));
    EXPECT_FALSE(files->write(record, "doc.json"));
    EXPECT_TRUE(app.printedContaining(
        "WARNING : GVTableToFile : write - File doc.json could not be written ("));
    EXPECT_EQ(Files::readText(path), R"({"coins":12})");
}

TEST_F(TableToFileFixture, ADocumentsFolderThatCannotBeMadeReadsNothingAndReportsWrites) {
    const auto blocker = app.documentsDirectory() / "file";
    ASSERT_FALSE(Files::writeText(blocker, "x"));
    // A folder cannot be made beneath a plain file. The module was loaded before this change and
    // still follows it, so the folder is looked up after loading.
    app.runtime().service<platform::Folders>().setDocumentsDirectory(blocker / "documents");
    EXPECT_EQ(files->read("doc.json"), Value(false));
    EXPECT_FALSE(files->write(Table::of({{"a", 1}}), "doc.json"));
    EXPECT_TRUE(app.printedContaining(
        "WARNING : GVTableToFile : write - File doc.json could not be written ("));
}
