#pragma once

#include <memory>

#include "gvkit/ScrollList.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// The item carousel's constructors. Options (the caller's table, which keeps what is written into
// it): numItems, itemCallback (index, section -> display object), centerX and centerY (the focus
// point) are required; scrollMaskFile, disableFocus (friction mode), sectionHeaderCallback and
// sectionSizeCallback (both, for sections), headerPreviousOffSet, headerNextOffSet, xOffset,
// yOffset, leftBorder, rightBorder, topBorder, bottomBorder and initialFocus. The constructor
// writes `orientation` into them.
//
// Items are laid out along the axis one after another, twice the offset apart, the first one
// offset after the start; the list rests with its content at the focus point. In focus mode
// item 1 then receives the focus, animated, unless `initialFocus` names another.
class GVScrollList : public Module {
public:
    static std::shared_ptr<ScrollList> newHorizontalScrollList(const TablePtr& options);
    static std::shared_ptr<ScrollList> newVerticalScrollList(const TablePtr& options);
    // The positional form: the arguments are written into the options as numItems,
    // itemCallback, scrollMaskFile and disableFocus.
    static std::shared_ptr<ScrollList> newHorizontalScrollList(const Value& numItems,
                                                               const Value& itemCallback,
                                                               const Value& scrollMaskFile,
                                                               const TablePtr& options,
                                                               const Value& disableFocus);
    static std::shared_ptr<ScrollList> newVerticalScrollList(const Value& numItems,
                                                             const Value& itemCallback,
                                                             const Value& scrollMaskFile,
                                                             const TablePtr& options,
                                                             const Value& disableFocus);

private:
    static std::shared_ptr<ScrollList> build(const TablePtr& options, ScrollListContent::Axis axis);
    static void writePositional(const TablePtr& options, const Value& numItems,
                                const Value& itemCallback, const Value& scrollMaskFile,
                                const Value& disableFocus);
};

}  // namespace gv
