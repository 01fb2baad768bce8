#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/DisplayObject.hpp"

namespace gv {

// Watches a parent group for strokes of one or more fingers and reports through its callback
// (gesture name, number of fingers) a tap or a swipe in one of eight directions, once every
// finger followed shows the same gesture. Following starts with a finger that begins inside the
// area of `group` (within its width and height of its origin, in its own frame) and ends when a
// gesture is reported or every followed finger has ended. Only each finger's latest event counts.
// The groups are held weakly: a recogniser does not keep a scene's objects alive.
class GestureRecognizer : public Object {
    struct Private {};

public:
    // Options: group, parentGroup (both required) and callback.
    static std::shared_ptr<GestureRecognizer> create(const TablePtr& options);
    GestureRecognizer(Private, const TablePtr& options);
    ~GestureRecognizer() override;

    // Switches multitouch on, listens to touches on the parent group and forgets every finger.
    void start();
    // Stops listening; switches multitouch off unless asked to keep it.
    void stop(bool keepMultitouch = false);

    // The touch handler; always handles the touch.
    bool touchEventListener(const TablePtr& event);
    // Reports the gesture when all followed fingers agree; otherwise resetRecognitionIfNeeded.
    void analiseGestures();
    // Ends the following when every followed finger has ended or been cancelled.
    void resetRecognitionIfNeeded();

    bool startRecognizing() const { return startRecognizing_; }
    // The latest event of each followed finger, by touch id; each may carry `gesture`.
    const std::map<int, TablePtr>& touches() const { return touches_; }
    platform::DisplayObjectPtr group() const { return group_.lock(); }
    platform::DisplayObjectPtr parentGroup() const { return parentGroup_.lock(); }

    // The gesture a stroke of (dx, dy) from its start shows, or empty.
    static std::string classify(double dx, double dy);

private:
    bool insideArea(double x, double y) const;
    void clearFocus();

    std::weak_ptr<platform::DisplayObject> group_;
    std::weak_ptr<platform::DisplayObject> parentGroup_;
    Value callback_;
    bool startRecognizing_ = false;
    std::map<int, TablePtr> touches_;
    FunctionPtr listener_;
};

using GestureRecognizerPtr = std::shared_ptr<GestureRecognizer>;

}  // namespace gv
