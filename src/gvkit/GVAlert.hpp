#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"
#include "platform/sql/Database.hpp"

namespace gv {

// Native alerts limited in how often they appear: in total over every run, per run, and, for
// time-controlled alerts, at most once per interval. The counts survive restarts in the table
// "alerts" (title TEXT PRIMARY KEY, timesDisplayed, dontShowBefore, lastDisplayed) of the shared
// database "data.db", made when the module loads; every title and number travels as a bound
// parameter. A title must be registered in each run before it can show.
//
// A "data.db" that cannot be used (not a database, say) is reported once: the counts are then
// kept in memory for the run and the file is left as it is. Other failed statements print a
// warning with SQLite's message.
class GVAlert : public Module {
public:
    // What a title was registered with, for this run.
    struct AlertRecord {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        // Called with {action = "clicked", index} (the button, from 1) or {action = "cancelled"}.
        Value callback;
        double timesToDisplay = -1;  // 0 or below: no total limit
        double timesPerSession = 1;  // 0 or below: no limit in a run
        double displayedThisSession = 0;
        bool timeControled = false;
        double timeInterval = 0;  // minutes between two showings
    };

    static std::shared_ptr<GVAlert> load();
    // Over a connection; without one (or one that cannot be used) the counts live in memory.
    explicit GVAlert(std::shared_ptr<platform::Database> database);

    // Registers a plain alert. A title already stored keeps its counts and times.
    void addAlert(const std::string& title, const std::string& message,
                  std::vector<std::string> buttons, const Value& callback = {},
                  std::optional<double> timesToDisplay = std::nullopt,
                  std::optional<double> timesPerSession = std::nullopt);
    // Registers an alert shown at most once per interval (minutes on the local calendar), once
    // per run; its first showing waits one interval after its first registration ever.
    void addTimeControledAlert(const std::string& title, const std::string& message,
                               std::vector<std::string> buttons, const Value& callback,
                               std::optional<double> timesToDisplay, double timeInterval);
    // Shows the alert when its limits allow; otherwise nothing happens.
    void displayAlert(const std::string& title);
    // The alert never shows again until resetAlert.
    void dontShowAgain(const std::string& title);
    // The total count starts again from 0.
    void resetAlert(const std::string& title);
    // When the row was made or its count last changed, in seconds since the epoch.
    std::optional<double> getLastTimeDisplayed(const std::string& title);

    const AlertRecord* record(const std::string& title) const;
    // Whether the counts are kept in memory because "data.db" could not be used.
    bool inMemory() const { return inMemory_; }

private:
    using Row = std::vector<Value>;
    // Runs a statement; nothing when it failed (and a warning was printed).
    std::optional<std::vector<Row>> run(const char* operation, const std::string& sql,
                                        const std::vector<Value>& values,
                                        bool refusalExpected = false);
    void registerRow(const std::string& title, std::int64_t dontShowBefore);
    AlertRecord& newRecord(const std::string& title, const std::string& message,
                           std::vector<std::string> buttons, const Value& callback,
                           std::optional<double> timesToDisplay);
    std::int64_t now() const;

    std::shared_ptr<platform::Database> database_;
    bool inMemory_ = false;
    std::map<std::string, AlertRecord> records_;
};

// Seconds since the epoch `minutes` later on the local calendar: the local date and time with
// the minutes added, read back as a time.
std::int64_t localTimePlusMinutes(std::int64_t epochSeconds, double minutes);

}  // namespace gv
