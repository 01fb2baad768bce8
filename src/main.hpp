#pragma once

#include <memory>

#include "gvkit/GVLocalNotifications.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace zorvane {

// The entry module: brings the application up in twelve steps (vocabulary, content settings,
// configuration, the library, `GV`, the widget library, the device, `captureBackKey`, the push
// module with the launch notification, local notifications, the home scene behind the loading
// screen) and keeps one duty: on every start and resume it clears the badge and moves the weekly
// reminder seven days ahead.
class Main : public gv::Module {
public:
    static constexpr const char* kReminder = "BasicLocalNotification";
    static constexpr double kReminderDelaySeconds = 604800;

    // Runs the start-up.
    static std::shared_ptr<Main> load();

    // The global back-key swallower: true for the back key, pressed or released; nothing for
    // other keys. Defined here, registered by the home scene when it is left.
    static gv::Value captureBackKey(const gv::Args& args);

    // Cancels every scheduled local notification and, while the switch is on, schedules the
    // reminder once, seven days ahead.
    void rescheduleReminder();

private:
    void startUp();
    void openHomeScene();
    void handleApplicationEvent(const gv::TablePtr& event);

    std::shared_ptr<gv::GVLocalNotifications> notifications_;
    gv::FunctionPtr applicationEvents_;
};

}  // namespace zorvane
