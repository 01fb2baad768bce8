#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Group.hpp"

namespace platform {

class Runtime;

// Native alerts: a title, a message and buttons; the listener hears the 1-based index of the
// button pressed, or 0 when the alert was cancelled.
class NativeAlerts {
public:
    using Listener = std::function<void(int buttonIndex)>;
    struct Alert {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };

    virtual ~NativeAlerts() = default;

    // The desktop alerts.
    static std::shared_ptr<NativeAlerts> createDefault(Runtime& runtime);

    // Shows an alert and returns its id.
    virtual int show(const Alert& alert, Listener listener) = 0;
    // Closes an alert without calling its listener.
    virtual void cancel(int id) = 0;
};

// On the desktop: a modal panel drawn in the stage's native layer over everything, with a button
// per choice; the screen behind it takes no touches while it shows. The alert is also printed on
// the console.
class DesktopAlerts final : public NativeAlerts,
                            public std::enable_shared_from_this<DesktopAlerts> {
public:
    static constexpr double kPanelWidth = 280;

    explicit DesktopAlerts(Runtime& runtime) : runtime_(runtime) {}

    int show(const Alert& alert, Listener listener) override;
    void cancel(int id) override;

    // The panel of an open alert, or null.
    GroupPtr panel(int id) const;

private:
    void choose(int id, int button);

    Runtime& runtime_;
    std::map<int, std::pair<GroupPtr, Listener>> open_;
    int nextId_ = 1;
};

// For tests: keeps every alert shown and lets the test press its buttons.
class RecordingAlerts final : public NativeAlerts {
public:
    struct Shown {
        int id;
        Alert alert;
        Listener listener;
        bool open = true;
    };

    int show(const Alert& alert, Listener listener) override;
    void cancel(int id) override;

    const std::vector<Shown>& shown() const { return shown_; }
    // The latest alert still open, or null.
    const Shown* openAlert() const;
    // Presses button `index` (1-based) of the latest open alert; false when none is open.
    bool press(int index);

private:
    std::vector<Shown> shown_;
    int nextId_ = 1;
};

}  // namespace platform
