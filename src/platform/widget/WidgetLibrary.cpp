/*
 * Each factory builds its widget completely from the options, then inserts it into the stage group
 * and hands the same shared object back to the caller.
 */
#include "platform/widget/WidgetLibrary.hpp"

#include "platform/display/Display.hpp"

namespace platform {

std::shared_ptr<PushButton> WidgetLibrary::newButton(const gv::TablePtr& options) {
    auto button = PushButton::create(options);
    display::stageGroup()->insert(button);
    return button;
}

std::shared_ptr<ScrollView> WidgetLibrary::newScrollView(const gv::TablePtr& options) {
    auto view = ScrollView::create(options);
    display::stageGroup()->insert(view);
    return view;
}

}  // namespace platform
