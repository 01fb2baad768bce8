/*
 * Carries a documents folder from one TestApp to the next by way of a map in memory. Ending a run
 * copies its files into the map, and start() writes them into the new app's folder before the hook
 * and the start event. stop() and crash() differ in the exit event alone.
 */
#include "support/DeviceRuns.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"

namespace testing_support {

DeviceRuns::DeviceRuns(Configure configure) : configure_(std::move(configure)) {}

TestApp& DeviceRuns::start(std::int64_t wallClock) {
    // Must come before the new app is made: it saves the old run's files into disk_, which is
    // written out below.
    stop();
    app_.emplace();
    const auto& documents = app_->documentsDirectory();
    for (const auto& [relative, content] : disk_) {
        const auto path = documents / relative;
        // The path may lie in a subfolder that the new app's folder does not have yet.
        std::filesystem::create_directories(path.parent_path());
        if (auto failure = platform::Files::writeText(path, content)) {
            throw std::runtime_error("could not restore " + path.string() + ": " + *failure);
        }
    }
    app_->clock().setEpochStart(wallClock);
    if (configure_) configure_(*app_);
    app_->runtime().raiseSystemEvent("applicationStart");
    return *app_;
}

void DeviceRuns::stop() {
    if (!app_) return;
    // Raised before the copy, so that what the documents write on exit is kept.
    app_->runtime().raiseSystemEvent("applicationExit");
    keepDisk();
    app_.reset();
}

void DeviceRuns::crash() {
    if (!app_) return;
    keepDisk();
    app_.reset();
}

TestApp& DeviceRuns::app() {
    if (!app_) throw std::logic_error("start a run first");
    return *app_;
}

void DeviceRuns::setWallClock(std::int64_t seconds) {
    auto& clock = app().clock();
    // The clock adds the run time to its start, so that time is taken off: with 2500 ms passed,
    // asking for 1000 sets the start to 998.
    clock.setEpochStart(seconds - static_cast<std::int64_t>(std::floor(clock.nowMs() / 1000.0)));
}

std::optional<std::string> DeviceRuns::document(const std::string& fileName) const {
    const auto found = disk_.find(fileName);
    if (found == disk_.end()) return std::nullopt;
    return found->second;
}

void DeviceRuns::setDocument(const std::string& fileName, std::string text) {
    // Meant for the time between runs: when a running app ends, disk_ is rebuilt from its folder
    // and this text is lost.
    disk_[fileName] = std::move(text);
}

gv::TablePtr DeviceRuns::recordOnDisk(const std::string& fileName) {
    const auto text = platform::Files::readText(app().documentsDirectory() / fileName);
    const auto decoded = text ? gv::json::decode(*text) : std::nullopt;
    return decoded ? decoded->toTable() : nullptr;
}

void DeviceRuns::keepDisk() {
    // Starts from nothing, so a file the run deleted does not return at the next start.
    disk_.clear();
    const auto& documents = app_->documentsDirectory();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(documents)) {
        if (!entry.is_regular_file()) continue;
        auto content = platform::Files::readText(entry.path());
        if (!content) throw std::runtime_error("could not read " + entry.path().string());
        disk_[std::filesystem::relative(entry.path(), documents)] = std::move(*content);
    }
}

}  // namespace testing_support
