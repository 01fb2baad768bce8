/*
 * Decides whether an alert may appear now, records the showing and hands it to the native alert
 * service. What a title was registered with and its count for this run live in records_, while the
 * total count and the earliest next time live in the alerts table. Registering fills both, and
 * displayAlert needs both, so a title must be added first. Statements after construction go
 * through run, which turns a failure into a warning and an empty optional.
 */
#include "gvkit/GVAlert.hpp"

#include <cmath>
#include <ctime>
#include <exception>

#include "gvkit/GVDB.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/NativeAlerts.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVAlert";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS alerts (title TEXT PRIMARY KEY, timesDisplayed INTEGER, "
    "dontShowBefore INTEGER, lastDisplayed INTEGER)";

// The shared connection, or null when the database module could not be loaded.
std::shared_ptr<platform::Database> sharedConnection() {
    // The module is required for its loading, which has to come before the lookup; the connection
    // itself is taken from the runtime's services. A failed load ends in null, which the
    // constructor answers with a database in memory.
    try {
        if (const auto db = platform::requireAs<GVDB>("gvkit.GVDB")) {
            return platform::Runtime::current().findService<platform::Database>();
        }
    } catch (const std::exception& error) {
        warn(kModule, "load", std::string("the database could not be opened: ") + error.what());
    }
    return nullptr;
}

// A stored count or time; a value of another kind (a damaged file) counts as 0.
double storedNumber(const Value& value, bool& damaged) {
    if (const auto number = value.toNumber()) return *number;
    // The flag is set but not cleared here, so one flag can cover several columns.
    damaged = true;
    return 0;
}

}  // namespace

// The minutes become whole seconds and mktime carries them over: 1.5 minutes after 10:59:50 makes
// 140 seconds, read back as 11:01:20. The interval in seconds must fit an int.
std::int64_t localTimePlusMinutes(std::int64_t epochSeconds, double minutes) {
    const auto now = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&now, &local);
    // mktime reads the fields back with their daylight-saving flag of now, normalising overflow.
    local.tm_sec += static_cast<int>(std::lround(minutes * 60));
    return static_cast<std::int64_t>(std::mktime(&local));
}

std::shared_ptr<GVAlert> GVAlert::load() {
    return std::make_shared<GVAlert>(sharedConnection());
}

GVAlert::GVAlert(std::shared_ptr<platform::Database> database) : database_(std::move(database)) {
    std::string reason = "no database connection";
    if (database_) {
        try {
            // Creating the table doubles as the test of the connection. An existing table is left
            // alone, and both an SQL error and an exception lead to the fallback below.
            auto statement = database_->prepare(kCreateTable);
            statement.step();
            if (statement.succeeded()) return;
            reason = database_->lastError();
        } catch (const std::exception& error) {
            reason = error.what();
        }
    }
    // Nothing is written to a file that is not a database: the counts live in memory this run.
    warn(kModule, "load",
         "data.db cannot be used (" + reason +
             "); alert counts are kept in memory for this run and the file is left as it is");
    inMemory_ = true;
    // Replacing the connection lets the other methods run the same statements without a separate
    // case for memory.
    database_ = std::make_shared<platform::Database>(":memory:");
    database_->execute(kCreateTable);
}

std::int64_t GVAlert::now() const {
    return platform::Runtime::current().epochSeconds();
}

// An empty list means the statement worked but gave no rows; nullopt means it failed. Callers that
// read a row must rule out both. The values fill the question marks in order.
std::optional<std::vector<GVAlert::Row>> GVAlert::run(const char* operation, const std::string& sql,
                                                      const std::vector<Value>& values,
                                                      bool refusalExpected) {
    try {
        auto statement = database_->prepare(sql);
        statement.bindAll(values);
        std::vector<Row> rows;
        while (statement.step()) {
            Row row;
            for (int c = 0; c < statement.columnCount(); ++c) row.push_back(statement.column(c));
            rows.push_back(std::move(row));
        }
        // step stops the loop at the end of the rows and on an error alike; succeeded tells them
        // apart.
        if (statement.succeeded()) return rows;
        // An expected refusal by the key still returns nullopt, just without a warning.
        if (!(refusalExpected && statement.refusedByConstraint())) {
            warn(kModule, operation, database_->lastError());
        }
    } catch (const std::exception& error) {
        warn(kModule, operation, error.what());
    }
    return std::nullopt;
}

void GVAlert::registerRow(const std::string& title, std::int64_t dontShowBefore) {
    // A row of an earlier run refuses the insert through the key and keeps its counts.
    run("addAlert",
        "INSERT INTO alerts (title, timesDisplayed, dontShowBefore, lastDisplayed) "
        "VALUES (?, 0, ?, ?)",
        {Value(title), Value(static_cast<double>(dontShowBefore)),
         Value(static_cast<double>(now()))},
        true);
}

// Returns a reference into the map so that callers can fill in the remaining fields; std::map
// keeps it valid when other titles are added.
GVAlert::AlertRecord& GVAlert::newRecord(const std::string& title, const std::string& message,
                                         std::vector<std::string> buttons, const Value& callback,
                                         std::optional<double> timesToDisplay) {
    AlertRecord record;
    record.title = title;
    record.message = message;
    record.buttons = std::move(buttons);
    record.callback = callback;
    record.timesToDisplay = timesToDisplay.value_or(-1);
    // Registering again replaces the record: this run's count starts from 0.
    return records_[title] = std::move(record);
}

void GVAlert::addAlert(const std::string& title, const std::string& message,
                       std::vector<std::string> buttons, const Value& callback,
                       std::optional<double> timesToDisplay,
                       std::optional<double> timesPerSession) {
    // With the present time as the earliest one, a new plain alert can show at once.
    registerRow(title, now());
    newRecord(title, message, std::move(buttons), callback, timesToDisplay).timesPerSession =
        timesPerSession.value_or(1);
}

void GVAlert::addTimeControledAlert(const std::string& title, const std::string& message,
                                    std::vector<std::string> buttons, const Value& callback,
                                    std::optional<double> timesToDisplay, double timeInterval) {
    // For a title already stored this time is discarded with the refused insert, so registering at
    // every start does not restart the wait.
    registerRow(title, localTimePlusMinutes(now(), timeInterval));
    auto& record = newRecord(title, message, std::move(buttons), callback, timesToDisplay);
    record.timesPerSession = 1;
    record.timeControled = true;
    record.timeInterval = timeInterval;
}

void GVAlert::displayAlert(const std::string& title) {
    const auto found = records_.find(title);
    if (found == records_.end()) return;
    AlertRecord& record = found->second;
    const auto rows =
        run("displayAlert", "SELECT timesDisplayed, dontShowBefore FROM alerts WHERE title = ?",
            {Value(title)});
    // Without a stored row the limits cannot be checked, so the alert stays hidden.
    if (!rows || rows->empty()) return;
    bool damaged = false;
    const double timesDisplayed = storedNumber((*rows)[0][0], damaged);
    const double dontShowBefore = storedNumber((*rows)[0][1], damaged);
    if (damaged) {
        warn(kModule, "displayAlert",
             "the stored counts of \"" + title + "\" are not numbers; they count as 0");
    }
    const auto time = now();
    // The stored second itself already counts as due.
    if (static_cast<double>(time) < dontShowBefore) return;
    if (record.timesPerSession > 0 && record.displayedThisSession >= record.timesPerSession) return;
    // dontShowAgain stores -1. This needs its own check because -1 would pass the total limit
    // below.
    if (timesDisplayed < 0) return;
    // With a limit of 3 and a stored 2 the alert shows and 3 is stored; the next call stops here.
    if (record.timesToDisplay > 0 && timesDisplayed >= record.timesToDisplay) return;

    if (record.timeControled) {
        // The next interval runs from this showing, not from the time the alert became due.
        run("displayAlert", "UPDATE alerts SET dontShowBefore = ? WHERE title = ?",
            {Value(static_cast<double>(localTimePlusMinutes(time, record.timeInterval))),
             Value(title)});
    }
    // Counted in memory apart from the database, so the limit per run holds even when the update
    // below fails.
    record.displayedThisSession += 1;
    // A damaged count was read as 0, so this writes 1 and the column holds a number again.
    run("displayAlert", "UPDATE alerts SET timesDisplayed = ?, lastDisplayed = ? WHERE title = ?",
        {Value(timesDisplayed + 1), Value(static_cast<double>(time)), Value(title)});

    // The handler gets its own copy because the title may be registered again, replacing the
    // record, while the alert is open.
    const Value callback = record.callback;
    auto& alerts = platform::Runtime::current().service<platform::NativeAlerts>();
    alerts.show(platform::NativeAlerts::Alert{record.title, record.message, record.buttons},
                [callback](int index) {
                    if (!callback.isFunction()) return;
                    auto event = Table::of({{"name", "completion"}});
                    // Buttons count from 1, so index 2 reports a click on the second; 0 or below
                    // reports a cancel.
                    if (index > 0) {
                        event->set("action", "clicked");
                        event->set("index", index);
                    } else {
                        event->set("action", "cancelled");
                    }
                    callback.call({Value(event)});
                });
}

// The mark is stored, so it outlasts the run, and the title need not be registered in this run.
void GVAlert::dontShowAgain(const std::string& title) {
    run("dontShowAgain", "UPDATE alerts SET timesDisplayed = -1, lastDisplayed = ? WHERE title = ?",
        {Value(static_cast<double>(now())), Value(title)});
}

// Just the stored total is reset. The count for this run and the earliest next time stay, so an
// alert that has used up its run limit remains hidden until it is registered again.
void GVAlert::resetAlert(const std::string& title) {
    run("resetAlert", "UPDATE alerts SET timesDisplayed = 0, lastDisplayed = ? WHERE title = ?",
        {Value(static_cast<double>(now())), Value(title)});
}

std::optional<double> GVAlert::getLastTimeDisplayed(const std::string& title) {
    const auto rows = run("getLastTimeDisplayed",
                          "SELECT lastDisplayed FROM alerts WHERE title = ?", {Value(title)});
    // A missing row, a failed query and a stored value that is no number all give nullopt.
    if (!rows || rows->empty()) return std::nullopt;
    return (*rows)[0][0].toNumber();
}

// Null for a title not registered in this run. The pointer leads into the map, and registering the
// title again changes what it points to.
const GVAlert::AlertRecord* GVAlert::record(const std::string& title) const {
    const auto found = records_.find(title);
    return found == records_.end() ? nullptr : &found->second;
}

}  // namespace gv
