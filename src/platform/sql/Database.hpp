#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Value.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Runtime;

// One prepared statement. Values are always passed as bound parameters, never spliced into the
// statement's text.
class Statement {
public:
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    // Binds parameter `index` (1-based): nil as NULL, booleans and numbers as numbers, texts as
    // text. Tables, functions and objects are refused (gv::AssertionError).
    Statement& bind(int index, const gv::Value& value);
    // Binds every value in order, starting at 1.
    Statement& bindAll(const std::vector<gv::Value>& values);

    // Runs one step: true while a row is available.
    bool step();
    // Result code of the last step (SQLITE_DONE, SQLITE_ROW, SQLITE_CONSTRAINT ...).
    int lastResult() const { return lastResult_; }
    // Whether the last step ran (a row or the end), and whether a constraint refused it.
    bool succeeded() const;
    bool refusedByConstraint() const;
    // Resets to run again with new bindings.
    void reset();

    int columnCount() const;
    std::string columnName(int column) const;
    // The current row's column (0-based): NULL as nil, numbers as numbers, the rest as text.
    gv::Value column(int column) const;

private:
    friend class Database;
    explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}

    sqlite3_stmt* statement_ = nullptr;
    int lastResult_ = 0;
};

// A connection to an SQLite database file. The application keeps one connection to "data.db" in
// the documents folder (the runtime's service), shared by everything that keeps a table there.
class Database : public gv::Object {
public:
    // Opens (creating when absent) the database file; throws std::runtime_error on failure.
    explicit Database(const std::filesystem::path& file);
    ~Database() override;

    // The shared connection: "data.db" in the documents folder.
    static std::shared_ptr<Database> createDefault(Runtime& runtime);

    // Prepares a statement; throws std::runtime_error when the text does not compile.
    Statement prepare(const std::string& sql);

    // Runs a statement to its end with the values bound; returns the final result code.
    int execute(const std::string& sql, const std::vector<gv::Value>& values = {});
    // Runs a query and returns its rows, each a list of column values.
    std::vector<std::vector<gv::Value>> query(const std::string& sql,
                                              const std::vector<gv::Value>& values = {});

    std::string lastError() const;
    const std::filesystem::path& file() const { return file_; }

private:
    sqlite3* connection_ = nullptr;
    std::filesystem::path file_;
};

}  // namespace platform
