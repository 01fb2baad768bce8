/*
 * Works out the visible area from the stage's content size and screen origin, then publishes it as
 * globals. The declared size is read and stored before the stage is told to report the visible
 * one.
 */
#include "gvkit/GVScreenDimensions.hpp"

#include "gvkit/GVNamespace.hpp"
#include "platform/core/Globals.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

GVScreenDimensions::GVScreenDimensions() {
    auto& runtime = platform::Runtime::current();
    auto& stage = runtime.service<platform::Stage>();
    const TablePtr old = gvOld();

    const auto& metrics = stage.metrics();
    const double contentWidth = stage.contentWidth();
    const double contentHeight = stage.contentHeight();
    double centerY = metrics.contentCenterY();
    const double screenX = metrics.screenOriginX;
    const double screenY = metrics.screenOriginY;
    // The origin is negative when the screen shows more than the content: width 320 with origin
    // -20 gives 360, from -20 to 340.
    const double screenWidth = contentWidth - 2 * screenX;
    double screenHeight = contentHeight - 2 * screenY;

    old->set("display",
             Table::of({{"contentWidth", contentWidth}, {"contentHeight", contentHeight}}));
    stage.setReportedContentSize(screenWidth, screenHeight);

    if (runtime.service<platform::DeviceInfo>().profile().model == kKindleFire) {
        // Applied after the stage got its size, so only the globals shrink: a height of 480
        // becomes 470 and a centre of 240 becomes 235.
        screenHeight -= kKindleFireMargin;
        centerY -= kKindleFireMargin / 2;
    }

    setGlobal("centerX", metrics.contentCenterX());
    setGlobal("centerY", centerY);
    setGlobal("screenX", screenX);
    setGlobal("screenY", screenY);
    setGlobal("screenWidth", screenWidth);
    setGlobal("screenHeight", screenHeight);
    setGlobal("screenLeft", screenX);
    setGlobal("screenRight", screenX + screenWidth);
    setGlobal("screenTop", screenY);
    setGlobal("screenBottom", screenY + screenHeight);
}

}  // namespace gv
