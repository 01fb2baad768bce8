/*
 * Wraps an SQLite connection and its prepared statements, converting between SQL values and
 * gv::Value. Database opens the file and compiles SQL into a Statement, which owns its handle and
 * finalizes it on destruction. The usual path is prepare, bindAll, then step until it returns
 * false; execute and query both follow it, one keeping the last result code and the other the
 * rows. Failure to open or compile throws, whereas a failure while stepping is only recorded in
 * lastResult_.
 */
#include "platform/sql/Database.hpp"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

#include "platform/core/Errors.hpp"
#include "platform/files/Folders.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

// The source is left with a null handle, which sqlite3_finalize accepts as a no-op, so the handle
// is finalized just once.
Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), lastResult_(other.lastResult_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test a self-assignment would finalize the very statement it is meant to keep.
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
        lastResult_ = other.lastResult_;
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

// SQLite counts parameters from 1. Booleans are stored as 1 or 0 and numbers as doubles; a kind
// with no SQL counterpart throws.
Statement& Statement::bind(int index, const gv::Value& value) {
    switch (value.kind()) {
        case gv::Value::Kind::Nil:
            sqlite3_bind_null(statement_, index);
            break;
        case gv::Value::Kind::Boolean:
            sqlite3_bind_int(statement_, index, value.asBoolean() ? 1 : 0);
            break;
        case gv::Value::Kind::Number:
            sqlite3_bind_double(statement_, index, value.asNumber());
            break;
        case gv::Value::Kind::String: {
            const auto& text = value.asString();
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the value may die before the
            // statement is stepped. The explicit size carries text with embedded zero bytes whole.
            sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        default:
            throw gv::AssertionError(std::string("cannot bind a ") + value.kindName() +
                                     " to an SQL parameter");
    }
    return *this;
}

Statement& Statement::bindAll(const std::vector<gv::Value>& values) {
    int index = 1;
    for (const auto& value : values) bind(index++, value);
    return *this;
}

// False means either the end of the rows or an error; succeeded tells the two apart.
bool Statement::step() {
    lastResult_ = sqlite3_step(statement_);
    return lastResult_ == SQLITE_ROW;
}

bool Statement::succeeded() const {
    return lastResult_ == SQLITE_ROW || lastResult_ == SQLITE_DONE;
}

bool Statement::refusedByConstraint() const {
    // Extended result codes keep the primary code in their low byte: a unique violation, 2067, is
    // 8 * 256 + 19, and 19 is SQLITE_CONSTRAINT.
    return (lastResult_ & 0xff) == SQLITE_CONSTRAINT;
}

void Statement::reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset keeps the bound values, so they are cleared separately; parameters not bound
    // again are then null.
    sqlite3_clear_bindings(statement_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(statement_);
}

std::string Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    // SQLite can return null here, from which a std::string must not be built.
    return name ? name : "";
}

gv::Value Statement::column(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            // A double holds integers exactly up to 2^53; larger ones may be rounded.
            return static_cast<double>(sqlite3_column_int64(statement_, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, column);
        default: {
            const auto* text = sqlite3_column_text(statement_, column);
            // Asked for after the text, because fetching the text may convert the value, and the
            // size has to be that of the converted form.
            const int size = sqlite3_column_bytes(statement_, column);
            return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
        }
    }
}

Database::Database(const std::filesystem::path& file) : file_(file) {
    const int result = sqlite3_open_v2(file.c_str(), &connection_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands back a connection even on failure. Its message is copied before the
        // close that would invalidate it, and the close happens here because the destructor does
        // not run when a constructor throws.
        const std::string reason = connection_ ? sqlite3_errmsg(connection_) : "out of memory";
        sqlite3_close(connection_);
        connection_ = nullptr;
        throw std::runtime_error("cannot open database " + file.string() + ": " + reason);
    }
}

Database::~Database() {
    // The v2 close waits for statements not yet finalized, so a Statement may outlive its
    // Database.
    sqlite3_close_v2(connection_);
}

std::shared_ptr<Database> Database::createDefault(Runtime& runtime) {
    const auto path = runtime.service<Folders>().pathForFile("data.db", Folders::Base::Documents);
    return std::make_shared<Database>(path);
}

Statement Database::prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    // No tail pointer is passed, so only the first statement in the text is compiled.
    if (sqlite3_prepare_v2(connection_, sql.c_str(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK) {
        throw std::runtime_error("SQL error: " + lastError());
    }
    return Statement(statement);
}

// Rows are stepped over and dropped. The return value is SQLite's last code, SQLITE_DONE on
// success, so callers must check it for errors such as a refused constraint.
int Database::execute(const std::string& sql, const std::vector<gv::Value>& values) {
    auto statement = prepare(sql);
    statement.bindAll(values);
    while (statement.step()) {
    }
    return statement.lastResult();
}

std::vector<std::vector<gv::Value>> Database::query(const std::string& sql,
                                                    const std::vector<gv::Value>& values) {
    auto statement = prepare(sql);
    statement.bindAll(values);
    std::vector<std::vector<gv::Value>> rows;
    while (statement.step()) {
        std::vector<gv::Value> row;
        for (int c = 0; c < statement.columnCount(); ++c) row.push_back(statement.column(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Database::lastError() const {
    // The text belongs to the connection's most recent call, so it must be read before another
    // call replaces it.
    return sqlite3_errmsg(connection_);
}

}  // namespace platform
