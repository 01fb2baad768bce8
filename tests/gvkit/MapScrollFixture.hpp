#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventListener.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

// A world for the scroll views: a headless application with multi-touch on, maps made of one
// rectangle, and touches and frames driven by hand.
struct MapScrollWorld {
    testing_support::TestApp app;

    MapScrollWorld() { app.stage().touches().setMultitouch(true); }

    // A map in the stage whose content spans (left, top) to (left + width, top + height).
    static platform::GroupPtr makeMap(double left, double top, double width, double height) {
        auto map = platform::display::newGroup();
        platform::display::newRect(map, left, top, width, height)->setFillColour(40, 90, 160, 255);
        return map;
    }

    // The window 0 to 480 by 0 to 320, or another.
    static gv::TablePtr window(double xMin = 0, double yMin = 0, double xMax = 480,
                               double yMax = 320) {
        return gv::Table::of({{"xMin", xMin}, {"xMax", xMax}, {"yMin", yMin}, {"yMax", yMax}});
    }

    bool touch(int id, const std::string& phase, double x, double y, double time = 0) {
        return app.stage().touches().deliver(id, phase, x, y, time);
    }

    // One finger from a point to another, lifted at once (no fling: same millisecond).
    void drag(double fromX, double fromY, double toX, double toY, int id = 1) {
        touch(id, "began", fromX, fromY);
        touch(id, "moved", toX, toY);
        touch(id, "ended", toX, toY);
    }

    // A frame event at a given time, without the rest of the frame.
    void frameAt(double time) {
        auto event = gv::makeEvent("enterFrame");
        event->set("time", time);
        app.runtime().events().dispatchEvent(event);
    }

    std::size_t listenersOf(const std::string& name) {
        return app.runtime().events().listeners(name).size();
    }
};

inline platform::DisplayObjectPtr objectField(const platform::DisplayObjectPtr& object,
                                              const char* name) {
    return object->property(name).toObject<platform::DisplayObject>();
}

inline double numberField(const platform::DisplayObjectPtr& object, const char* name) {
    return object->property(name).toNumber().value_or(-12345);
}

// Calls one of the operations written onto an object, with the object first.
inline gv::Value callOperation(const platform::DisplayObjectPtr& object, const char* name,
                               std::vector<gv::Value> args = {}) {
    const auto operation = object->property(name);
    if (!operation.isFunction()) throw std::runtime_error(std::string("no operation ") + name);
    args.insert(args.begin(), gv::Value(object));
    return operation.call(args);
}

// A listener that records the phases it hears and answers as told.
struct PhaseLog {
    std::vector<std::string> phases;
    gv::FunctionPtr listener(bool handles) {
        return gv::makeFunction([this, handles](const gv::Args& args) {
            phases.push_back(gv::arg(args, 0).asTable()->stringOr("phase", "?"));
            return gv::Value(handles);
        });
    }
};
