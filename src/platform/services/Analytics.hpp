#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"

namespace platform {

class Runtime;

// The analytics service: started once with the application's key, then logs named events with
// an optional record of parameters. Events logged before the start are dropped.
class Analytics : public gv::Object {
public:
    // The desktop analytics.
    static std::shared_ptr<Analytics> createDefault(Runtime& runtime);

    void init(const std::string& applicationKey);
    bool isStarted() const { return started_; }
    void logEvent(const std::string& name, const gv::TablePtr& parameters = nullptr);

protected:
    virtual void started(const std::string& applicationKey) = 0;
    virtual void logged(const std::string& name, const gv::TablePtr& parameters) = 0;

private:
    bool started_ = false;
};

// On the desktop, events are appended to "analytics.log" in the documents folder, one JSON
// record a line ({"event", "time", "parameters"}). The application key is never written.
class DesktopAnalytics final : public Analytics {
public:
    DesktopAnalytics(Runtime& runtime, std::filesystem::path file)
        : runtime_(runtime), file_(std::move(file)) {}

private:
    void started(const std::string&) override {}
    void logged(const std::string& name, const gv::TablePtr& parameters) override;

    Runtime& runtime_;
    std::filesystem::path file_;
};

// For tests: keeps the key and the events.
class RecordingAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;
        gv::TablePtr parameters;
    };
    const std::string& key() const { return key_; }
    const std::vector<Event>& events() const { return events_; }

private:
    void started(const std::string& applicationKey) override { key_ = applicationKey; }
    void logged(const std::string& name, const gv::TablePtr& parameters) override {
        events_.push_back(Event{name, parameters});
    }

    std::string key_;
    std::vector<Event> events_;
};

}  // namespace platform
