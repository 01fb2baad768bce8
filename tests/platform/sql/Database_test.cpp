/*
 * Runs SQL through the database service and compares what comes back with SQLite's result codes
 * and with gv::Value. Each test makes its own TestApp first and takes the service from it by
 * reference, so the tables of one test don't reach another. Statements go either through execute
 * and query in one call, or through prepare, bind, step and reset.
 */
#include "platform/sql/Database.hpp"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "support/TestApp.hpp"

using gv::Value;

TEST(Database, TheSharedConnectionIsDataDbInTheDocumentsFolder) {
    testing_support::TestApp app;
    auto& db = app.runtime().service<platform::Database>();
    EXPECT_EQ(db.file(), app.documentsDirectory() / "data.db");
    EXPECT_EQ(&app.runtime().service<platform::Database>(), &db);
    EXPECT_TRUE(std::filesystem::exists(app.documentsDirectory() / "data.db"));
}

TEST(Database, BoundParametersCarryAnyTextUnchanged) {
    testing_support::TestApp app;
    auto& db = app.runtime().service<platform::Database>();
    ASSERT_EQ(db.execute("CREATE TABLE t (name TEXT PRIMARY KEY, value TEXT)"), SQLITE_DONE);
    // Pasted into the SQL, this text would end its literal early; the later row count proves the
    // table survived.
    const std::string hostile = "it's \"quoted\"'); DROP TABLE t; --";
    ASSERT_EQ(db.execute("INSERT INTO t VALUES (?, ?)", {hostile, "v'1"}), SQLITE_DONE);
    const auto rows = db.query("SELECT value FROM t WHERE name = ?", {hostile});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], Value("v'1"));
    EXPECT_EQ(db.query("SELECT count(*) FROM t")[0][0], Value(1));
}

TEST(Database, ConstraintRefusalsAreReportedAndStatementsReset) {
    testing_support::TestApp app;
    auto& db = app.runtime().service<platform::Database>();
    db.execute("CREATE TABLE t (name TEXT PRIMARY KEY)");
    auto insert = db.prepare("INSERT INTO t VALUES (?)");
    insert.bind(1, "a");
    EXPECT_FALSE(insert.step());
    EXPECT_EQ(insert.lastResult(), SQLITE_DONE);
    // SQLite refuses new bindings on a statement that was stepped and not yet reset.
    insert.reset();
    insert.bind(1, "a");
    insert.step();
    // The low byte is the primary code; an extended one such as 1555 for a primary key gives 19.
    EXPECT_EQ(insert.lastResult() & 0xff, SQLITE_CONSTRAINT);
}

TEST(Database, ColumnsComeBackByTheirStoredKind) {
    testing_support::TestApp app;
    auto& db = app.runtime().service<platform::Database>();
    const auto row = db.query("SELECT 3, 2.5, 'x', NULL, ?", {true})[0];
    EXPECT_EQ(row[0], Value(3));
    EXPECT_EQ(row[1], Value(2.5));
    EXPECT_EQ(row[2], Value("x"));
    EXPECT_TRUE(row[3].isNil());
    // SQLite has no boolean type, so the bound true returns as the integer 1.
    EXPECT_EQ(row[4], Value(1));
}

TEST(Database, BadStatementsAndUnbindableValuesAreRefused) {
    testing_support::TestApp app;
    auto& db = app.runtime().service<platform::Database>();
    EXPECT_THROW(db.prepare("SELEC nothing"), std::runtime_error);
    auto statement = db.prepare("SELECT ?");
    EXPECT_THROW(statement.bind(1, gv::Table::make()), gv::AssertionError);
}
