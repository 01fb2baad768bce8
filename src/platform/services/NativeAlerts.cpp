#include "platform/services/NativeAlerts.hpp"

#include "platform/core/Console.hpp"

namespace platform {

std::shared_ptr<NativeAlerts> NativeAlerts::createDefault(Runtime&) {
    return std::make_shared<DesktopAlerts>();
}

int DesktopAlerts::show(const Alert& alert, Listener) {
    std::string buttons;
    for (const auto& button : alert.buttons) buttons += " [" + button + "]";
    print("Alert: " + alert.title + " - " + alert.message + buttons);
    return nextId_++;
}

int RecordingAlerts::show(const Alert& alert, Listener listener) {
    shown_.push_back(Shown{nextId_, alert, std::move(listener)});
    return nextId_++;
}

void RecordingAlerts::cancel(int id) {
    for (auto& s : shown_) {
        if (s.id == id) s.open = false;
    }
}

const RecordingAlerts::Shown* RecordingAlerts::openAlert() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        if (it->open) return &*it;
    }
    return nullptr;
}

bool RecordingAlerts::press(int index) {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        if (!it->open) continue;
        it->open = false;
        auto listener = it->listener;  // the listener may show another alert
        if (listener) listener(index);
        return true;
    }
    return false;
}

}  // namespace platform
