/*
 * Prepares what direction pads have in common and makes them. The constructor publishes the event
 * and button-id globals and builds one table of defaults; newDPad completes the options from it
 * and passes them to DPad::create with the shared helpers.
 */
#include "gvkit/GVDPad.hpp"

#include "gvkit/GVTable.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"

namespace gv {

GVDPad::GVDPad(std::shared_ptr<GVUtil> util, std::shared_ptr<GVStyle> style,
               std::shared_ptr<GVTimer> timers)
    : util_(std::move(util)), style_(std::move(style)), timers_(std::move(timers)) {
    // Tests the members, since the parameters have been moved from; no global is set unless all
    // three are there.
    check(util_ && style_ && timers_, "GVDPad", "load", "GVUtil, GVStyle and GVTimer are required");
    setGlobal("kDPadEvent", "dPad");
    for (const char* id : DPad::kDirections) setGlobal(id, id);

    const auto& metrics = platform::display::stage().metrics();
    const auto button = [](const char* id) { return Table::of({{"id", id}}); };
    // With a centre of (240, 160) the default position is (80, 235).
    defaults_ = Table::of({
        {"x", globalNumber("centerX", metrics.contentCenterX()) - 160},
        {"y", globalNumber("centerY", metrics.contentCenterY()) + 75},
        {"padding", 0},
        {"holdRefreshTime", 75},
        {"referencePoint", "center"},
        {"buttons", Table::of({{"left", button("kDPadLeft")},
                               {"up", button("kDPadUp")},
                               {"right", button("kDPadRight")},
                               {"down", button("kDPadDown")}})},
    });
}

DPadPtr GVDPad::newDPad(const TablePtr& options) {
    // Absent options get a fresh table for each pad, which is then completed from defaults_.
    const auto completed = GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_);
    return DPad::create(completed, *util_, *style_, timers_);
}

}  // namespace gv
