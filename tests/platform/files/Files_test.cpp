#include "platform/files/Files.hpp"

#include <gtest/gtest.h>

#include "support/TestApp.hpp"

using platform::Files;

namespace {

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Files, WritesReplaceTheWholeFileAndLeaveNoTemporaryBehind) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "doc.json";
    ASSERT_FALSE(Files::writeText(file, "a much longer first content"));
    ASSERT_FALSE(Files::writeText(file, "short"));
    EXPECT_EQ(Files::readText(file), "short");
    EXPECT_EQ(namesIn(app.documentsDirectory()), std::vector<std::string>{"doc.json"});
}

TEST(Files, AFailedWriteIsReportedAndKeepsTheOldContent) {
    testing_support::TestApp app;
    const auto file = app.documentsDirectory() / "doc.json";
    ASSERT_FALSE(Files::writeText(file, "kept"));
    const auto missingFolder = app.documentsDirectory() / "no-such-folder" / "doc.json";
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
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    const auto time = Files::modificationTime(file);
    ASSERT_TRUE(time);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    EXPECT_NEAR(static_cast<double>(now - *time), 48 * 3600, 5);
}

TEST(Files, RenameMovesAndReplaces) {
    testing_support::TestApp app;
    const auto a = app.documentsDirectory() / "a";
    const auto b = app.documentsDirectory() / "b";
    ASSERT_FALSE(Files::writeText(a, "A"));
    ASSERT_FALSE(Files::writeText(b, "B"));
    EXPECT_FALSE(Files::rename(a, b));
    EXPECT_EQ(Files::readText(b), "A");
    EXPECT_FALSE(Files::exists(a));
    EXPECT_TRUE(Files::rename(a, b));  // nothing left to move
}
