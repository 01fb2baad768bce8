#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Shape.hpp"

namespace gv {

// A display group that keeps alive only the elements on the screen or within kNearScreen units
// of it: it creates an element when it comes that near and destroys it when it leaves, each time
// it is told (onMoving) that it has moved. Elements are descriptors (the caller's tables)
// {x, y, width, height, isForeground, create, destroy}: x and y are the element's top-left corner
// in the group's coordinates (the created object is put at those numbers), create (descriptor)
// returns its display object and destroy (descriptor) removes it. The numbers are read once, when
// the manager takes the descriptor.
//
// Its operations are also written onto it as functions (isOutOfScreen, initialize, getWidth,
// getHeight, onStartMoving, onMoving, onStopMoving), with the names and call forms a big-map view
// asks of its map and its callbacks. A `touch` operation written onto it hears the touches on its
// elements, once per touch event however many ways it reaches the manager.
class GroupManager : public platform::Group {
    struct Private {};

public:
    static constexpr double kNearScreen = 100;

    explicit GroupManager(Private) {}
    // A manager in the stage with the elements near the screen already created.
    static std::shared_ptr<GroupManager> create(const TablePtr& params);

    // True when the element lies more than kNearScreen units beyond an edge of the screen; the
    // group's scale is not taken into account.
    bool isOutOfScreen(const TablePtr& descriptor) const;
    // Takes the descriptors, measures the extent and creates the elements near the screen; the
    // constructor calls it. Calling it again starts over.
    void initialize();
    double getWidth() const { return extent_.width(); }
    double getHeight() const { return extent_.height(); }
    bool onStartMoving() { return true; }
    bool onStopMoving() { return true; }
    // Destroys the live elements now out of the screen and creates those that came near it.
    bool onMoving();

    std::size_t liveCount() const;
    // The live object of the element at a 0-based position of the list, or null.
    platform::DisplayObjectPtr liveObject(std::size_t index) const;

    gv::Value get(std::string_view name) const override;

private:
    struct Element {
        TablePtr descriptor;
        double x = 0, y = 0, width = 0, height = 0;
        bool isForeground = false;
        FunctionPtr create;
        FunctionPtr destroy;
        platform::DisplayObjectPtr live;
    };
    struct Screen {
        double left, top, right, bottom;  // the screen's edges less the group's origin
    };

    Screen screenFromOrigin() const;
    static bool isOut(const Screen& screen, double x, double y, double width, double height);
    void createElement(Element& element, const char* operation);
    void destroyElement(Element& element);
    void installOperations();
    bool deliverTouch(const TablePtr& event);

    TablePtr elements_;
    std::vector<Element> own_;
    platform::Bounds extent_;
    std::shared_ptr<platform::Rect> extentRect_;
    mutable std::weak_ptr<Table> lastTouch_;
};

class GVGroupManager : public Module {
public:
    // The operation `new`: params holds `elements`, a non-empty list of descriptors.
    static std::shared_ptr<GroupManager> newGroupManager(const TablePtr& params);
};

}  // namespace gv
