#pragma once

#include <memory>
#include <string>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"

namespace gv {

// Tagged log lines on the console, the logged values also appended to "log.txt" in the documents
// folder. The four operations log only in debug builds (`debug` of `configGV`); the global
// `customPrint` (tag, values...) logs in every build. Loading publishes the level names
// `kLoggerDebug` (the same as `kLoggerInfo`), `kLoggerInfo`, `kLoggerWarning`, `kLoggerError` and
// `kLoggerCritical`.
class GVLogger : public Module {
public:
    static std::shared_ptr<GVLogger> load();

    explicit GVLogger(bool debugBuild) : debug_(debugBuild) {}

    void info(const Args& values) const;
    void warning(const Args& values) const;
    void error(const Args& values) const;
    // Logs the values under the level's tag; a first value that is no level name is logged alone
    // as information.
    void log(const Args& levelAndValues) const;

    // Prints an empty line, then each value up to the first nil as "TAG:i: value"; tables are
    // printed with `printTable` on the console only, other values are also appended to the file.
    static void customPrint(const std::string& tag, const Args& values);

private:
    bool debug_;
};

}  // namespace gv
