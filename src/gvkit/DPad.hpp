#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "gvkit/DPadButton.hpp"
#include "gvkit/TimerControls.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVTimer;
class GVStyle;
class GVUtil;

// An on-screen four-way direction pad, made by GVDPad. Its touch area is split by its diagonals
// into four triangles (up, right, down, left); the triangle under the finger presses its button,
// and a finger can slide from one to the next. Changes are announced engine-wide as
// {name = "dPad", phase = "pressed" | "moved" | "released", target, button}: the target is the
// pad, or for repeats the pressed button; `button` is the pressed button's id. A button held for
// `holdDelayTime` ms repeats "pressed" every `holdRefreshTime` ms.
//
// The pad's hold timers hold it weakly; a pad that has been removed releases its buttons (with a
// "released") and stops its timers when they next come due, and a destroyed pad stops them.
class DPad : public platform::Group {
public:
    static constexpr const char* kHoldDelayTimerID = "holdDelayTimerID";
    static constexpr const char* kHoldRefreshTimerID = "holdRefreshTimerID";
    // The directions' constants, in the order of the pad's children.
    static constexpr std::array<const char*, 4> kDirections{"kDPadLeft", "kDPadUp", "kDPadRight",
                                                            "kDPadDown"};

    // Builds the pad from options already completed with GVDPad's defaults, on the stage.
    // The style factory makes the decorative centre image, `buttons.center`.
    static std::shared_ptr<DPad> create(const TablePtr& options, GVUtil& util, GVStyle& style,
                                        std::shared_ptr<GVTimer> timers);
    ~DPad() override;

    // The button stored under a direction's constant; empty when it was given as false.
    DPadButtonPtr button(const std::string& direction) const;
    // The id of the pressed button; nil when none is pressed.
    const Value& pressedButton() const { return pressedButton_; }
    std::optional<double> holdDelayTime() const { return holdDelayTime_; }
    std::optional<double> holdRefreshTime() const { return holdRefreshTime_; }
    const platform::DisplayObjectPtr& touchArea() const { return touchArea_; }

    // The button under a point in content coordinates, or nothing.
    DPadButtonPtr buttonAt(double x, double y) const;
    // Releases every button, then presses the given one and restarts the hold delay; without
    // one, only stops the hold delay. The touch id is not used.
    void pressButton(const DPadButtonPtr& button, const Value& touchId = {});
    void releaseAllButtons();
    // The touch handler; always handles the touch.
    bool onButtonTouch(const TablePtr& event);
    void startHoldDelay();
    void stopHoldDelay();
    void resetHoldDelay();
    void startHoldRefresh();
    void stopHoldRefresh();
    // Repeats "pressed" for the pressed button, with that button as target.
    void refresh();

    TimerControls& timerControls() { return timerControls_; }

    Value get(std::string_view name) const override;

private:
    explicit DPad(std::shared_ptr<GVTimer> timers) : timerControls_(std::move(timers)) {}
    void build(const TablePtr& options, GVUtil& util, GVStyle& style);
    DPadButtonPtr makeButton(const TablePtr& options, GVUtil& util);
    void announce(const char* phase, const Value& target);
    // Stands in for the touch's end that a removed pad no longer hears; true when removed.
    bool releaseIfRemoved();
    // A timer listener that runs an operation on this pad while it is there.
    FunctionPtr calling(void (DPad::*operation)());

    std::array<DPadButtonPtr, 4> buttons_;  // in the order of kDirections
    platform::DisplayObjectPtr touchArea_;
    Value pressedButton_;
    std::optional<double> holdDelayTime_;
    std::optional<double> holdRefreshTime_;
    TimerControls timerControls_;
};

using DPadPtr = std::shared_ptr<DPad>;

}  // namespace gv
