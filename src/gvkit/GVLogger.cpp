/*
 * Writes tagged values to the console and appends those that are not tables to a log file. Level,
 * tag and values meet in customPrint, which the instance methods reach only when debug_ is set and
 * which the global function of the same name calls directly. kLevels ties together the published
 * globals, the level names that log accepts and the printed tags.
 */
#include "gvkit/GVLogger.hpp"

#include <cstdio>
#include <vector>

#include "gvkit/GVUtil.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Globals.hpp"
#include "platform/files/Files.hpp"
#include "platform/files/Folders.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

struct Level {
    const char* global;
    const char* name;
    const char* tag;
};

constexpr Level kLevels[] = {
    {"kLoggerDebug", "LoggerInfo", "INFO"},
    {"kLoggerInfo", "LoggerInfo", "INFO"},
    {"kLoggerWarning", "LoggerWarning", "WARNING"},
    {"kLoggerError", "LoggerError", "ERROR"},
    {"kLoggerCritical", "LoggerCritical", "CRITICAL"},
};

// Rows are searched in order, so LoggerInfo, which two rows share, matches the first; both carry
// INFO. Null means the value is no level name.
const char* tagOfLevel(const Value& level) {
    for (const auto& l : kLevels) {
        if (level == Value(l.name)) return l.tag;
    }
    return nullptr;
}

void appendToLogFile(const std::string& text) {
    const auto path =
        platform::Files::pathIn(platform::Runtime::current().service<platform::Folders>(),
                                "log.txt", platform::Folders::Base::Documents);
    // A failure goes straight to the console, because customPrint would try to append to the same
    // file again.
    if (auto failure = platform::Files::appendText(path, text + "\n")) {
        platform::print("GVLogger: log.txt could not be written: " + *failure);
    }
}

// The table's structure as printTable shows it, collected line by line.
std::vector<std::string> tableLines(const Value& table) {
    std::vector<std::string> lines;
    // The sink writes into the local lines, so the former sink must be back before this function
    // ends, by return or by exception. Otherwise later prints would reach a destroyed vector.
    auto previous =
        platform::setConsoleSink([&](std::string_view line) { lines.emplace_back(line); });
    try {
        GVUtil::printTable(table);
    } catch (...) {
        platform::setConsoleSink(std::move(previous));
        throw;
    }
    platform::setConsoleSink(std::move(previous));
    return lines;
}

}  // namespace

std::shared_ptr<GVLogger> GVLogger::load() {
    for (const auto& l : kLevels) setGlobal(l.global, l.name);
    setGlobal("customPrint", makeFunction([](const Args& args) {
                  // With no arguments, begin() + 1 would pass the end, so the value list is then
                  // made empty.
                  Args values(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
                  customPrint(arg(args, 0).describe(), values);
                  return Value();
              }));
    const auto config = globalTable("configGV");
    const bool debugBuild = config && config->truthy("debug");
    // Every line shows at once in a debug build.
    if (debugBuild) std::setvbuf(stdout, nullptr, _IONBF, 0);
    return std::make_shared<GVLogger>(debugBuild);
}

void GVLogger::customPrint(const std::string& tag, const Args& values) {
    platform::print("");
    // A nil ends the list: tag INFO with 5, nil, 7 prints one line, starting with INFO:1:, and
    // never reaches the 7.
    for (std::size_t i = 0; i < values.size() && !values[i].isNil(); ++i) {
        const std::string prefix = tag + ":" + std::to_string(i + 1) + ": ";
        if (values[i].isTable()) {
            auto lines = tableLines(values[i]);
            // front() below needs at least one line.
            if (lines.empty()) lines.emplace_back();
            platform::print(prefix + lines.front());
            for (std::size_t l = 1; l < lines.size(); ++l) platform::print(lines[l]);
            continue;
        }
        const std::string text = values[i].describe();
        platform::print(prefix + text);
        appendToLogFile(text);
    }
}

void GVLogger::info(const Args& values) const {
    if (debug_) customPrint("INFO", values);
}

void GVLogger::warning(const Args& values) const {
    if (debug_) customPrint("WARNING", values);
}

void GVLogger::error(const Args& values) const {
    if (debug_) customPrint("ERROR", values);
}

void GVLogger::log(const Args& levelAndValues) const {
    if (!debug_) return;
    const Value level = arg(levelAndValues, 0);
    if (const char* tag = tagOfLevel(level)) {
        // A matching tag proves that a first argument exists, so begin() + 1 is valid here.
        customPrint(tag, Args(levelAndValues.begin() + 1, levelAndValues.end()));
    } else {
        customPrint("INFO", {level});
    }
}

}  // namespace gv
