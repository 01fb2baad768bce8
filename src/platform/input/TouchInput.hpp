#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Group.hpp"

namespace platform {

class Runtime;

// Touch delivery on the stage. A touch event {name = "touch", phase, id, x, y, xStart, yStart,
// time, target} goes first to the objects of the native layer under the point (native panels take
// the touches inside them before anything on the stage, as a phone's native views do), then to
// the object focused for that touch, then to the objects under the
// point from the top down (a group after its children), then to the runtime's "touch" listeners;
// the first that handles it (a listener returned true) stops it. Hit-testing considers objects that
// are shown or hit-testable; a masked object is hit only where its mask shows it. When the focus of
// a touch moves to another object, the previous one receives that touch with phase "cancelled".
// A touch's focus ends with the touch. A short touch that ends near where it began is also a "tap"
// {name = "tap", numTaps, x, y, time}, delivered the same way without focus. Observers see every
// touch event after its delivery, whatever handled it.
class TouchInput {
public:
    using Observer = std::function<void(const gv::TablePtr& event)>;

    static constexpr double kTapMaxMs = 500;
    static constexpr double kTapMaxDistance = 10;
    static constexpr double kMultiTapMs = 350;

    TouchInput(Runtime& runtime, GroupPtr root, GroupPtr nativeLayer = nullptr);

    // Delivers a touch event at content coordinates; returns whether it was handled. Phases:
    // "began", "moved", "ended", "cancelled".
    bool deliver(int id, const std::string& phase, double x, double y, double timeMs);

    // The objects of the stage under a point, topmost first (the native layer's are not among
    // them).
    std::vector<DisplayObjectPtr> hitTest(double x, double y) const;
    void hitTest(Point content, std::vector<DisplayObject*>& out) const;
    // The objects of the native layer under a point, topmost first.
    std::vector<DisplayObjectPtr> hitTestNative(double x, double y) const;

    // Focuses an object for one touch, or for every touch without an id; null clears.
    void setFocus(const DisplayObjectPtr& object, std::optional<int> id = std::nullopt);
    DisplayObjectPtr focus(int id) const;
    // Ends every focus the object holds, without a "cancelled".
    void clearFocus(const DisplayObject& object);

    // Without multi-touch only the first of several simultaneous touches is delivered.
    void setMultitouch(bool on) { multitouch_ = on; }
    bool multitouch() const { return multitouch_; }
    // While blocked no new touch begins (scene transitions); touches under way finish.
    void block() { ++blocked_; }
    void unblock() { blocked_ = blocked_ > 0 ? blocked_ - 1 : 0; }
    bool isBlocked() const { return blocked_ > 0; }
    std::size_t activeTouches() const { return touches_.size(); }

    // Adds an observer of every delivered touch event; returns its id for removeObserver. An
    // observer added or removed while an event is observed takes effect from the next event.
    int addObserver(Observer observer);
    void removeObserver(int id);
    std::size_t observerCount() const { return observers_.size(); }

private:
    struct Touch {
        double xStart = 0, yStart = 0, startTime = 0;
        double x = 0, y = 0, time = 0;
        std::weak_ptr<DisplayObject> focus;
    };
    struct Tap {
        double x = 0, y = 0, time = -1e9;
        int count = 0;
    };

    gv::TablePtr touchEvent(int id, const Touch& touch, const std::string& phase) const;
    bool propagate(const gv::TablePtr& event, const std::string& listenerName,
                   const DisplayObject* skip);
    bool offerToNativeLayer(const gv::TablePtr& event, const std::string& listenerName);
    void sendTap(const Touch& touch);
    void notifyObservers(const gv::TablePtr& event);
    DisplayObjectPtr focusOf(const Touch& touch) const;

    Runtime& runtime_;
    GroupPtr root_;
    GroupPtr nativeLayer_;
    std::map<int, Touch> touches_;
    std::weak_ptr<DisplayObject> focusAll_;
    Tap lastTap_;
    std::vector<std::pair<int, std::shared_ptr<Observer>>> observers_;
    int nextObserverId_ = 1;
    bool multitouch_ = false;
    int blocked_ = 0;
};

}  // namespace platform
