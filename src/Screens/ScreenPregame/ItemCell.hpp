#pragma once

#include <memory>
#include <vector>

#include "gvkit/ImageButton.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/ImageSheet.hpp"
#include "platform/display/Text.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

class ItemCell;

// What the cells of one carousel share: its selection rules, every cell in item order and the
// ticked cells in the order in which they were ticked.
struct ItemSelection {
    bool allowMultipleSelection = true;
    double minimumSelectedCells = 0;
    std::vector<std::weak_ptr<ItemCell>> cells;
    std::vector<std::weak_ptr<ItemCell>> ticked;
};

// One cell of the item carousel: a panel with a title, a description and a picture, a coin
// button that buys the cell's product with coins (while it is not yet bought and has a price in
// credits) and a checkbox that ticks the cell. Its description is an options table completed from
// `descriptionDefaults` in place: backgroundImageName, image (a ready display object), title,
// titleFont, titleFontSize, titleColor, description, descriptionFont, descriptionFontSize,
// descriptionColor, productName, isSelectable, selected and onSetSelected (called with the cell
// whenever its ticked state changes).
class ItemCell : public platform::Group {
public:
    static constexpr double kDescriptionWidth = 72;

    // The image sheet and descriptor hold the panel, the coin button and the checkbox images.
    static std::shared_ptr<ItemCell> create(const gv::TablePtr& description,
                                            const platform::ImageSheetPtr& sheet,
                                            const gv::TablePtr& sheetInfo,
                                            std::shared_ptr<ItemSelection> selection);
    static gv::TablePtr descriptionDefaults();

    // Ticks or clears the cell under the carousel's rules; `silent` keeps this cell's own
    // callback quiet (the cells another tick clears are always told).
    void setSelected(bool selected, bool silent = false);
    void showCheckbox();
    void hideCheckbox();
    void hideBuyButtons();

    // The record of the product offered, absent when the description names none.
    const gv::TablePtr& product() const { return product_; }
    // Absent when the cell offers no purchase.
    const std::shared_ptr<platform::PushButton>& buyCoinsButton() const { return buyCoinsButton_; }
    const std::shared_ptr<gv::ImageButton>& checkbox() const { return checkbox_; }
    bool isSelected() const { return selected_; }
    const gv::FunctionPtr& onSetSelected() const { return onSetSelected_; }
    const platform::TextPtr& titleText() const { return title_; }
    const platform::TextPtr& descriptionText() const { return description_; }

    gv::Value get(std::string_view name) const override;

private:
    ItemCell() = default;
    void build(const gv::TablePtr& description, const platform::ImageSheetPtr& sheet,
               const gv::TablePtr& sheetInfo);
    void addBuyCoinsButton(const platform::ImageSheetPtr& sheet, const gv::TablePtr& sheetInfo);
    void addCheckbox(const platform::ImageSheetPtr& sheet, const gv::TablePtr& sheetInfo);
    void tick(bool selected);
    void tellChanged();
    void buy();
    void touch(const gv::TablePtr& event);
    std::weak_ptr<ItemCell> weakSelf();

    std::shared_ptr<ItemSelection> selection_;
    gv::TablePtr product_;
    std::shared_ptr<platform::PushButton> buyCoinsButton_;
    std::shared_ptr<gv::ImageButton> checkbox_;
    platform::TextPtr title_;
    platform::TextPtr description_;
    gv::FunctionPtr onSetSelected_;
    bool selected_ = false;
};

}  // namespace zorvane
