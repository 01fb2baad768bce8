/*
 * Checks the logger's two outputs: tagged, numbered lines on the console and bare values in
 * log.txt in the documents directory. load() sets the debug flag in the configGV global before
 * requiring the module; the tests then log through it and compare what app recorded as printed
 * with the file's text. With debug off the level methods stay silent, while the global customPrint
 * still writes to both.
 */
#include "gvkit/GVLogger.hpp"

#include <gtest/gtest.h>

#include "gvkit/GVUtil.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Globals.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVLogger;
using gv::Table;
using gv::Value;

namespace {

struct LoggerFixture : ::testing::Test {
    testing_support::TestApp app;

    std::shared_ptr<GVLogger> load(bool debug) {
        gv::setGlobal("configGV", Table::of({{"debug", debug}}));
        return platform::requireAs<GVLogger>("gvkit.GVLogger");
    }
    // A file that does not exist reads as empty text, just like an empty one.
    std::string logFile() const {
        return platform::Files::readText(app.documentsDirectory() / "log.txt").value_or("");
    }
};

}  // namespace

TEST_F(LoggerFixture, LoadingPublishesTheLevelNames) {
    load(true);
    // The debug name carries the info level's value, so messages logged with it are tagged INFO.
    const std::pair<const char*, const char*> levels[] = {{"kLoggerDebug", "LoggerInfo"},
                                                          {"kLoggerInfo", "LoggerInfo"},
                                                          {"kLoggerWarning", "LoggerWarning"},
                                                          {"kLoggerError", "LoggerError"},
                                                          {"kLoggerCritical", "LoggerCritical"}};
    for (const auto& [global, value] : levels) {
        EXPECT_EQ(gv::globals()->get(global), Value(value)) << global;
    }
}

TEST_F(LoggerFixture, LevelsChooseTheTagAndOtherFirstValuesAreLoggedAlone) {
    auto logger = load(true);
    struct Case {
        gv::Args args;
        std::vector<std::string> lines;
    };
    // A call prints an empty line and then numbers its values from 1. If the first value is no
    // level name, it is logged as INFO and the values after it are dropped.
    const Case cases[] = {
        {{"LoggerInfo", "message"}, {"", "INFO:1: message"}},
        {{"LoggerWarning", "a", 2}, {"", "WARNING:1: a", "WARNING:2: 2"}},
        {{"LoggerError", true}, {"", "ERROR:1: true"}},
        {{"LoggerCritical", "down"}, {"", "CRITICAL:1: down"}},
        {{"plain message", "dropped"}, {"", "INFO:1: plain message"}},
    };
    for (const auto& c : cases) {
        app.clearPrinted();
        logger->log(c.args);
        EXPECT_EQ(app.printed(), c.lines);
    }
    // clearPrinted empties only the console record, so the file has gathered the values of all
    // rows, without tags or numbers.
    EXPECT_EQ(logFile(), "message\na\n2\ntrue\ndown\nplain message\n");
}

TEST_F(LoggerFixture, ValuesStopAtTheFirstNilAndTablesGoToTheConsoleOnly) {
    auto logger = load(true);
    logger->info({1, Value(), 2});
    EXPECT_EQ(app.printed(), (std::vector<std::string>{"", "INFO:1: 1"}));
    const auto table = Table::of({{"a", 1}});
    app.clearPrinted();
    // Prints the table once by itself to learn its console lines. The logger should give the same
    // lines with the tag on the first, and count the whole table as value 1, which makes the 7
    // value 2.
    gv::GVUtil::printTable(table);
    std::vector<std::string> expected = {"", "WARNING:1: " + app.printed().front()};
    expected.insert(expected.end(), app.printed().begin() + 1, app.printed().end());
    expected.push_back("WARNING:2: 7");
    app.clearPrinted();
    logger->warning({table, 7});
    EXPECT_EQ(app.printed(), expected);
    // With a one-line table the list would hold exactly 3 entries; more than 3 proves the table
    // spans several lines.
    EXPECT_GT(expected.size(), 3u);
    logger->error({"e"});
    EXPECT_EQ(logFile(), "1\n7\ne\n");
}

TEST_F(LoggerFixture, AReleaseBuildLogsNothingButCustomPrintStillDoes) {
    auto logger = load(false);
    logger->info({"hidden"});
    logger->log({"LoggerError", "hidden"});
    EXPECT_TRUE(app.printed().empty());
    // The first argument is the tag itself, free text instead of a level name.
    gv::globals()->get("customPrint").call({"TAG", "shown", 3});
    EXPECT_EQ(app.printed(), (std::vector<std::string>{"", "TAG:1: shown", "TAG:2: 3"}));
    EXPECT_EQ(logFile(), "shown\n3\n");
}

TEST_F(LoggerFixture, TheLogFileGrowsAcrossRuns) {
    // The result of writeText is false on success. Writing before load() stands for an earlier
    // run's log.
    ASSERT_FALSE(platform::Files::writeText(app.documentsDirectory() / "log.txt", "earlier\n"));
    load(true)->info({"later"});
    EXPECT_EQ(logFile(), "earlier\nlater\n");
}
