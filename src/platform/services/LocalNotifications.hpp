#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.hpp"

namespace platform {

class Runtime;

// One scheduled local notification.
struct LocalNotification {
    std::string name;
    std::int64_t fireTime = 0;  // whole seconds since the epoch
    gv::Value alert;
    gv::Value badge;
    gv::Value sound;
};

// Local notifications of the application: they belong to the system and outlast the run.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    // The desktop schedule.
    static std::shared_ptr<LocalNotifications> createDefault(Runtime& runtime);

    virtual void schedule(const LocalNotification& notification) = 0;
    virtual void cancelAll() = 0;
    virtual std::vector<LocalNotification> scheduled() const = 0;
};

// On the desktop the schedule is kept in "local-notifications.json" in the documents folder: a
// JSON list with one record per notification (`name`, `fireTime`, `alert`, `badge`, `sound`).
class DesktopLocalNotifications final : public LocalNotifications {
public:
    explicit DesktopLocalNotifications(std::filesystem::path file);

    void schedule(const LocalNotification& notification) override;
    void cancelAll() override;
    std::vector<LocalNotification> scheduled() const override { return scheduled_; }

private:
    void store() const;

    std::filesystem::path file_;
    std::vector<LocalNotification> scheduled_;
    // False when the file was there but could not be read: it is never written over.
    bool mayWrite_ = true;
};

// For tests: the schedule in memory.
class RecordingLocalNotifications final : public LocalNotifications {
public:
    void schedule(const LocalNotification& notification) override {
        scheduled_.push_back(notification);
    }
    void cancelAll() override {
        scheduled_.clear();
        ++cancelAllCount_;
    }
    std::vector<LocalNotification> scheduled() const override { return scheduled_; }
    int cancelAllCount() const { return cancelAllCount_; }

private:
    std::vector<LocalNotification> scheduled_;
    int cancelAllCount_ = 0;
};

}  // namespace platform
