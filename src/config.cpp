/*
 * Builds the content settings as nested tables and publishes them as a global when the module is
 * constructed.
 */
#include "config.hpp"

#include "platform/core/Globals.hpp"

namespace zorvane {

// Every call makes new tables, so a caller that changes its result does not alter the tables of
// another call.
gv::TablePtr Config::application() {
    auto imageSuffix = gv::Table::make();
    imageSuffix->set(doubleImageSuffix, doubleImageScale);
    imageSuffix->set(quadImageSuffix, quadImageScale);

    auto content = gv::Table::of({
        {"width", contentWidth},
        {"height", contentHeight},
        {"orientation", orientation},
        {"scale", scale},
        {"xAlign", alignment},
        {"yAlign", alignment},
        {"fps", fps},
        {"imageSuffix", imageSuffix},
        {"bgWidth", bgWidth},
        {"bgHeight", bgHeight},
    });
    auto iphone = gv::Table::of({{"types", gv::Table::list({"badge", "sound", "alert"})}});
    return gv::Table::of({
        {"content", content},
        {"notification", gv::Table::of({{"iphone", iphone}})},
    });
}

Config::Config() {
    // Code that reads the global finds these settings only after a Config has been constructed.
    gv::setGlobal("application", application());
}

}  // namespace zorvane
