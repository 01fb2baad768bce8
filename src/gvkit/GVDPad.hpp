#pragma once

#include <memory>

#include "gvkit/DPad.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVTimer;
class GVUtil;

// Makes direction pads. Loading it publishes kDPadEvent ("dPad") and the buttons' ids kDPadLeft,
// kDPadUp, kDPadRight and kDPadDown (each its own name), and fixes the default position from the
// screen metrics of that moment.
class GVDPad : public Module {
public:
    GVDPad(std::shared_ptr<GVUtil> util, std::shared_ptr<GVStyle> style,
           std::shared_ptr<GVTimer> timers);

    // The operation `new`. Completes the options in place (absent options count as empty):
    // x, y (centerX - 160, centerY + 75), padding 0, holdRefreshTime 75, referencePoint "center"
    // and buttons {left, up, right, down}, each {id = its constant}. Each button needs imageSheet
    // and sheetInfo (as newImageSheet takes them), defaultImageName and overImageName, and may
    // give xButtonOffset, yButtonOffset and referencePoint; a button given as false is left out.
    // holdDelayTime (unset by default) starts the repeat. `buttons.center`, an image descriptor
    // of GVStyle, is a decorative image below the buttons.
    DPadPtr newDPad(const TablePtr& options = nullptr);

    const TablePtr& defaults() const { return defaults_; }

private:
    std::shared_ptr<GVUtil> util_;
    std::shared_ptr<GVStyle> style_;
    std::shared_ptr<GVTimer> timers_;
    TablePtr defaults_;
};

}  // namespace gv
