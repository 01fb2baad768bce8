#pragma once

#include <memory>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/widget/PushButton.hpp"
#include "platform/widget/ScrollView.hpp"

namespace platform {

// The platform's widget library (version "v1"): the sheet-based push button and the scroll view.
// New widgets go on the stage; callers insert them where they belong.
class WidgetLibrary : public gv::Module {
public:
    static std::shared_ptr<PushButton> newButton(const gv::TablePtr& options);
    static std::shared_ptr<ScrollView> newScrollView(const gv::TablePtr& options);
};

}  // namespace platform
