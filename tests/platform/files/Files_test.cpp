/*
 * These tests run the file helpers against real files in the test app's documents directory.
 * Writing, appending and renaming return an optional failure message, so a false result means
 * success. Reading comes in two forms: readText gives the text or nothing, while read also tells
 * why there is no text. The later tests set up awkward files first, such as a pipe, a folder, a
 * file without permissions and abandoned temporaries, and then check what the helpers make of
 * them.
 */
#include "platform/files/Files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/TestApp.hpp"
#include "support/Unprivileged.hpp"

using platform::Files;

namespace {

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted to be comparable with a
    // fixed list. Names with a leading dot sort before those starting with a letter.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Files, WritesReplaceTheWholeFileAndLeaveNoTemporaryBehind) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "doc.json";
    ASSERT_FALSE(Files::writeText(file, "a much longer first content"));
    // The second text is shorter on purpose: overwriting in place without truncating would leave
    // "shorth longer first content".
    ASSERT_FALSE(Files::writeText(file, "short"));
    EXPECT_EQ(Files::readText(file), "short");
    EXPECT_EQ(namesIn(app.documentsDirectory()), std::vector<std::string>{"doc.json"});
}

TEST(Files, AFailedWriteIsReportedAndKeepsTheOldContent) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "doc.json";
    ASSERT_FALSE(Files::writeText(file, "kept"));
    const auto missingFolder = app.documentsDirectory() / "no-such-folder" / "doc.json";
    // Parent folders are not created on demand, so this write fails, and its message includes the
    // path that could not be written.
    const auto failure = Files::writeText(missingFolder, "lost");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("no-such-folder"), std::string::npos);
    EXPECT_EQ(Files::readText(file), "kept");
}

TEST(Files, MissingFilesReadAsNothingAndHaveNoTime) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "absent.txt";
    EXPECT_FALSE(Files::readText(file));
    EXPECT_FALSE(Files::readText(app.documentsDirectory()));  // a folder is no file
    EXPECT_FALSE(Files::exists(file));
    EXPECT_FALSE(Files::modificationTime(file));
}

TEST(Files, AppendingAddsAtTheEndAndTimesAreSeconds) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "log.txt";
    ASSERT_FALSE(Files::appendText(file, "one\n"));
    ASSERT_FALSE(Files::appendText(file, "two\n"));
    EXPECT_EQ(Files::readText(file), "one\ntwo\n");
    // The file clock may count from a different epoch than the system clock. Setting the time with
    // one and comparing with the other shows that modificationTime converts between them.
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    const auto time = Files::modificationTime(file);
    ASSERT_TRUE(time);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // 48 hours are 172800 seconds; the 5 allow for truncation to whole seconds and for the time
    // the test takes.
    EXPECT_NEAR(static_cast<double>(now - *time), 48 * 3600, 5);
}

TEST(Files, RenameMovesAndReplaces) {
    testing_support::TestApp app;
    const auto a = app.documentsDirectory() / "a";
    const auto b = app.documentsDirectory() / "b";
    ASSERT_FALSE(Files::writeText(a, "A"));
    ASSERT_FALSE(Files::writeText(b, "B"));
    // The target already exists, and rename replaces it without reporting a failure.
    EXPECT_FALSE(Files::rename(a, b));
    EXPECT_EQ(Files::readText(b), "A");
    EXPECT_FALSE(Files::exists(a));
    EXPECT_TRUE(Files::rename(a, b));  // nothing left to move
}

TEST(Files, OnlyRegularFilesAreReadAndWhatStandsInTheirPlaceIsTold) {
    using Status = Files::Contents::Status;
    testing_support::TestApp app;
    const auto dir = app.documentsDirectory();
    ASSERT_FALSE(Files::writeText(dir / "doc.json", "12345"));
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder");
    // The document holds 5 bytes, so a limit of 5 still reads it and a limit of 4 does not: the
    // limit itself is allowed.
    const struct {
        const char* name;
        std::size_t limit;
        Status status;
    } cases[] = {
        {"doc.json", Files::kNoLimit, Status::Read},
        {"doc.json", 5, Status::Read},
        {"doc.json", 4, Status::TooLarge},
        {"absent", Files::kNoLimit, Status::Missing},
        {"pipe", Files::kNoLimit, Status::NotRegular},  // opening it would wait for a writer
        {"folder", Files::kNoLimit, Status::NotRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.limit));
        const auto contents = Files::read(dir / c.name, c.limit);
        EXPECT_EQ(contents.status, c.status);
        // A file over the limit gives no text at all, not its first bytes.
        EXPECT_EQ(contents.text, c.status == Status::Read ? "12345" : "");
        EXPECT_EQ(contents.reason.empty(), c.status == Status::Read);
        // readText takes no limit, so it succeeds for the document even in the row where read
        // reports TooLarge.
        EXPECT_EQ(Files::readText(dir / c.name).has_value(),
                  c.status != Status::Missing && c.status != Status::NotRegular);
    }
}

TEST(Files, AFileItsPermissionsCloseIsUnreadableNotMissing) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "doc.json";
    ASSERT_FALSE(Files::writeText(file, "coins"));
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // The superuser can read a file whatever its mode bits say, so the read has to run without
    // those rights to be refused. The outcome comes back as a number, 0 when both status and
    // reason match.
    const int status = testing_support::runUnprivileged([&] {
        const auto contents = Files::read(file);
        return contents.status == Files::Contents::Status::Unreadable &&
                       contents.reason == "Permission denied"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(Files, AWriteRemovesTheTemporaryFilesThatKilledWritesLeft) {
    testing_support::TestApp app;
    const auto dir = app.documentsDirectory();
    // Process ids above the system's largest cannot be running; pid 1 always is.
    const std::string dead = "99999999";
    // A temporary's name carries the target's name, a process id and a counter. Only the first two
    // names belong to doc.json and to a process that is gone. The others differ in one respect
    // each: a live process, another target, and no process id in the name.
    for (const std::string& name : std::vector<std::string>{
             ".doc.json.tmp-" + dead + "-0", ".doc.json.tmp-" + dead + "-7", ".doc.json.tmp-1-0",
             ".other.json.tmp-" + dead + "-0", ".doc.json.tmp-notmine"}) {
        ASSERT_FALSE(Files::appendText(dir / name, "half a document"));
    }
    // This write does the cleaning as part of saving doc.json, and its own temporary is gone as
    // well by the time the folder is listed.
    ASSERT_FALSE(Files::writeText(dir / "doc.json", "whole"));
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{".doc.json.tmp-1-0", ".doc.json.tmp-notmine",
                                        ".other.json.tmp-" + dead + "-0", "doc.json"}));
}
