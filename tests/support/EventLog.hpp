#pragma once

#include <string>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/Runtime.hpp"

namespace testing_support {

// Records the events of one name on the runtime's global dispatcher, with the millisecond clock
// at which each arrived, while it lives (or until `stop`).
class EventLog {
public:
    struct Entry {
        gv::TablePtr event;
        double time;
    };

    EventLog(platform::Runtime& runtime, std::string name)
        : runtime_(runtime), name_(std::move(name)) {
        runtime_.events().addEventListener(name_, gv::Value(listener_));
    }
    ~EventLog() { stop(); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void stop() { runtime_.events().removeEventListener(name_, gv::Value(listener_)); }
    void clear() { entries_.clear(); }

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const gv::TablePtr& at(std::size_t i) const { return entries_.at(i).event; }
    const gv::TablePtr& last() const { return entries_.back().event; }
    // One field of every event, in order ("phase", "button" ...), as printed text.
    std::vector<std::string> field(const std::string& key) const {
        std::vector<std::string> values;
        for (const auto& entry : entries_) values.push_back(entry.event->get(key).describe());
        return values;
    }

private:
    platform::Runtime& runtime_;
    std::string name_;
    std::vector<Entry> entries_;
    gv::FunctionPtr listener_ = gv::makeProcedure([this](const gv::Args& args) {
        entries_.push_back({gv::arg(args, 0).toTable(), runtime_.getTimer()});
    });
};

}  // namespace testing_support
