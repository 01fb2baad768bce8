#pragma once

#include "gvkit/StreamingStage.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Makes streaming stages. Loading it fixes the default frames from the screen metrics of that
// moment: 30 units beyond each screen edge.
class GVStage : public Module {
public:
    static constexpr double kFrameMargin = 30;

    GVStage();

    // The operation `new`. Completes the options in place (absent options count as empty):
    // `group` (the display group that receives the items; needed before the first item),
    // `configuration` (its missing keys filled in place: shouldAddItemOnUpdate true,
    // minimumBufferSize 0, maximumBufferSize 20, stageOffsetLeft/Right/Top/Bottom, onFinish and
    // the exit edges unset) and `addItemParamsToBuffer` (the refill operation, optional). The
    // stage works on a deep copy of the configuration; with a minimumBufferSize above 0 it
    // reports "lowBuffer" and refills before it is returned.
    StreamingStagePtr newStage(const TablePtr& options = nullptr) const;

    const TablePtr& defaultConfiguration() const { return defaultConfiguration_; }

private:
    TablePtr defaultConfiguration_;
};

}  // namespace gv
