#pragma once

#include <map>
#include <memory>
#include <vector>

#include "gvkit/GameControl.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/DisplayObject.hpp"

namespace gv {

// A control that follows the finger on one display object; with several fingers down, the one
// that touched last. Each change it announces is a copy of the touch event named "touchControl"
// on the global dispatcher (the touch's own record is left as it was).
class TouchControl : public GameControl {
    struct Private {};

public:
    static constexpr const char* kEventName = "touchControl";

    // Initialised and calibrated, not yet listening. The group may be given later, before
    // activate.
    static std::shared_ptr<TouchControl> create(const platform::DisplayObjectPtr& group);
    TouchControl(Private, const platform::DisplayObjectPtr& group);
    ~TouchControl() override;

    // Unsets the point.
    void initialize() override;
    void calibrate() override {}
    // Listens to touches on the group, which must be given by then.
    void activate() override;
    // Stops listening, clears the focus, announces {phase = "ended", x, y} with the present
    // point and forgets every finger.
    void deactivate() override;

    // The touch handler; always handles the touch.
    bool onTouch(const TablePtr& event);
    // Gives the group the focus of every touch; removeFocus clears the touch focus.
    void setFocus();
    void removeFocus();

    platform::DisplayObjectPtr group() const { return group_.lock(); }
    void setGroup(const platform::DisplayObjectPtr& group) { group_ = group; }
    // The fingers down on the group, oldest first, and the event with which each began.
    const std::vector<int>& touchIds() const { return touchIds_; }
    const std::map<int, TablePtr>& touches() const { return touches_; }

private:
    void announce(const TablePtr& event);

    std::weak_ptr<platform::DisplayObject> group_;
    FunctionPtr listener_;
    std::vector<int> touchIds_;
    std::map<int, TablePtr> touches_;
};

using TouchControlPtr = std::shared_ptr<TouchControl>;

}  // namespace gv
