#pragma once

#include <memory>

#include "gvkit/TabView.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;

// Tab views, loaded by the module path "gvkit.GVTabView".
class GVTabView : public Module {
public:
    explicit GVTabView(std::shared_ptr<GVStyle> style);

    // `new` is `newTabView` here, as `new` is a C++ keyword.
    // Options, completed in place (nested defaults are shared by every view built without them):
    // buttons [an empty list] of {label, defaultStyle, selectedStyle (style ids of the "buttons"
    // section), sound (a title for GVAudio)}; buttonOffset [{x = 0, y = 0}], the gap added after
    // each tab and the step down from one tab to the next; buttonViewParams [{x = 0, y = 0,
    // zIndex = 2}] and contentViewParams [{x = 0, y = 0, zIndex = 1}], where each view stands,
    // its child position (one beyond the children appends) and an optional backgroundImage;
    // initialContentIndex [1]; contentCallback; ignoreReferencePoint [false].
    // Tabs stand edge to edge by their top-left corners; a tap on an unselected tab plays its
    // sound and offers its index to the callback. The initial tab is loaded at once.
    std::shared_ptr<TabView> newTabView(const TablePtr& options);

private:
    void placeView(platform::Group& group, const TablePtr& params);

    std::shared_ptr<GVStyle> style_;
    TablePtr defaults_;
};

}  // namespace gv
