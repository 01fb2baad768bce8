#pragma once

#include <memory>
#include <string_view>

#include "Screens/StyleCoinsHolder.hpp"
#include "Screens/StyleToggle.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/ImageSheet.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

// The game's shared look: one font and three makers of screen widgets that every scene uses the
// same way. Each maker completes the caller's options table from its defaults (in that table
// itself), builds the widget, inserts it into the parent (the stage when there is none) and
// returns it. Loading the module loads the pre-game atlas, which the coins holder draws from, and
// takes the screen metrics for the default positions.
class Style : public gv::Module {
public:
    static constexpr std::string_view defaultFont = "cartonsix";

    Style();

    // A push button of two frames of an image sheet, sized by its default frame (a trimmed frame
    // by its untrimmed size), centred at (x, y).
    std::shared_ptr<platform::PushButton> addButton(const platform::GroupPtr& parent,
                                                    const gv::TablePtr& options);
    // Two buttons in a group, one shown at a time; see StyleToggle.
    std::shared_ptr<StyleToggle> addToggleButton(const platform::GroupPtr& parent,
                                                 const gv::TablePtr& options);
    // The coins image with a number beside it, placed by its reference point.
    std::shared_ptr<StyleCoinsHolder> addCoinsHolder(const platform::GroupPtr& parent,
                                                     const gv::TablePtr& options);

    // The defaults the makers complete their options from.
    const gv::TablePtr& buttonDefaults() const { return buttonDefaults_; }
    const gv::TablePtr& toggleDefaults() const { return toggleDefaults_; }
    const gv::TablePtr& coinsHolderDefaults() const { return coinsHolderDefaults_; }

private:
    platform::ImageSheetPtr pregameSheet_;
    gv::TablePtr pregameInfo_;
    gv::TablePtr buttonDefaults_;
    gv::TablePtr toggleDefaults_;
    gv::TablePtr coinsHolderDefaults_;
};

}  // namespace zorvane
