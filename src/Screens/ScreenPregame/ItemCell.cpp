/*
 * Assembles one carousel cell from a completed description table and runs its ticking and buying.
 * Creation goes through a factory, because the parts and callbacks need a shared pointer to the
 * finished object. Cells of one carousel meet in a shared selection record, where setSelected
 * applies the limits, changes the tick and then informs the callbacks. A press on the checkbox
 * toggles the cell, the coin button hands the product to the shop, and a finished touch asks the
 * scroll content to focus on the cell.
 */
#include "Screens/ScreenPregame/ItemCell.hpp"

#include <algorithm>
#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "Screens/Style.hpp"
#include "gvkit/GVProducts.hpp"
#include "gvkit/GVShop.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVUI.hpp"
#include "gvkit/GVUtil.hpp"
#include "gvkit/ScrollListContent.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "ItemCell";

// Offsets from the cell's origin, the centre of its panel.
constexpr platform::Point kTitleAt{-45, -75};
constexpr platform::Point kDescriptionAt{73, -40};
constexpr platform::Point kPictureAt{2, -12};
constexpr platform::Point kCoinButtonAt{-50, 90};
constexpr platform::Point kCheckboxAt{0, 90};

gv::TablePtr colour(double r, double g, double b, double a) {
    return gv::Table::list({r, g, b, a});
}

// The prefix picks the option keys: "title" reads title, titleFont, titleFontSize and titleColor.
// The fallbacks here apply only where the table still lacks a usable value, for instance white
// when the colour list cannot be read.
platform::TextPtr makeText(const gv::TablePtr& d, const char* prefix, double boxWidth) {
    const std::string key(prefix);
    platform::TextOptions options;
    options.text = d->stringOr(key, "");
    options.font = d->stringOr(key + "Font", "cartwheel");
    options.fontSize = d->numberOr(key + "FontSize", 17);
    options.width = boxWidth;
    auto text = platform::Text::create(std::move(options));
    const auto tint = platform::Colour::fromList(d->table(key + "Color"))
                          .value_or(platform::Colour{255, 255, 255, 255});
    text->setFillColour(tint.r, tint.g, tint.b, tint.a);
    return text;
}

std::shared_ptr<platform::Image> frameImage(const platform::ImageSheetPtr& sheet,
                                            const gv::TablePtr& sheetInfo,
                                            const std::string& frame) {
    auto image =
        gv::GVUtil::imageFromImageSheet(gv::Value(sheet), gv::Value(sheetInfo), gv::Value(frame));
    // Checking here names the absent frame in the message, instead of letting a null image reach
    // the group or the button that uses it.
    gv::check(image != nullptr, kModule, "new", "no frame \"" + frame + "\" in sheetInfo");
    return image;
}

}  // namespace

gv::TablePtr ItemCell::descriptionDefaults() {
    return gv::Table::of({
        {"backgroundImageName", "itempanel"},
        {"title", "Title"},
        {"titleFont", "cartwheel"},
        {"titleFontSize", 18},
        {"titleColor", colour(255, 255, 255, 255)},
        {"description", "This is a description"},
        {"descriptionFont", "cartwheel"},
        {"descriptionFontSize", 17},
        {"descriptionColor", colour(0, 0, 0, 255)},
        {"isSelectable", false},
        {"selected", false},
    });
}

std::shared_ptr<ItemCell> ItemCell::create(const gv::TablePtr& description,
                                           const platform::ImageSheetPtr& sheet,
                                           const gv::TablePtr& sheetInfo,
                                           std::shared_ptr<ItemSelection> selection) {
    // The constructor does no work, because build calls weakSelf, and sharedFromThis needs a
    // shared pointer that already owns the cell.
    auto cell = std::shared_ptr<ItemCell>(new ItemCell());
    // A cell created without a selection gets one of its own, with multiple selection allowed and
    // a minimum of 0, so selection_ is never null after this.
    cell->selection_ = selection ? std::move(selection) : std::make_shared<ItemSelection>();
    cell->build(gv::GVTable::insertDefaultKeys(description, descriptionDefaults()), sheet,
                sheetInfo);
    return cell;
}

// Callbacks kept by the cell's own children and listeners hold this weak pointer. A strong one
// would make the cell own itself through them and never be freed.
std::weak_ptr<ItemCell> ItemCell::weakSelf() {
    return std::static_pointer_cast<ItemCell>(sharedFromThis());
}

// The order matters: the panel goes in first so that the rest lies over it, and the checkbox must
// exist before setSelected, which ticks it.
void ItemCell::build(const gv::TablePtr& d, const platform::ImageSheetPtr& sheet,
                     const gv::TablePtr& sheetInfo) {
    insert(frameImage(sheet, sheetInfo, d->stringOr("backgroundImageName", "itempanel")));
    title_ = makeText(d, "title", 0);
    title_->setPosition(kTitleAt.x, kTitleAt.y);
    insert(title_);
    description_ = makeText(d, "description", kDescriptionWidth);
    description_->setPosition(kDescriptionAt.x, kDescriptionAt.y);
    insert(description_);
    if (const auto picture = d->get("image").toObject<platform::DisplayObject>()) {
        picture->setPosition(kPictureAt.x, kPictureAt.y);
        insert(picture);
    }

    const gv::Value productName = d->get("productName");
    if (!productName.isNil()) product_ = gv::GVProducts::getProduct(productName);
    // The coin button is decided once, here. A product bought later keeps its button until
    // hideBuyButtons is called.
    if (product_ && !gv::GVProducts::alreadyBoughtProduct(product_) &&
        gv::GVProducts::productIsCreditPurchaseable(product_)) {
        addBuyCoinsButton(sheet, sheetInfo);
    }
    addCheckbox(sheet, sheetInfo);
    onSetSelected_ = d->function("onSetSelected");

    // The starting tick is applied whether or not the cell is selectable, and without calling this
    // cell's callback. When only one tick is allowed, it clears an earlier cell's, so of several
    // descriptions marked selected the last one built wins. A cell that starts clear returns
    // early, so the minimum does not force a tick here.
    setSelected(d->truthy("selected"), true);
    if (d->truthy("isSelectable")) {
        showCheckbox();
    } else {
        hideCheckbox();
    }
    addEventListener("touch", gv::Value(gv::makeProcedure([weak = weakSelf()](const gv::Args& a) {
                         const auto cell = weak.lock();
                         const auto event = gv::arg(a, 0).toTable();
                         if (cell && event) cell->touch(event);
                     })));
    // The cell joins the list after its starting tick, so that tick only walks the cells built
    // before it.
    selection_->cells.push_back(weakSelf());
}

void ItemCell::addBuyCoinsButton(const platform::ImageSheetPtr& sheet,
                                 const gv::TablePtr& sheetInfo) {
    const auto style = platform::requireAs<Style>(std::string(screensPath) + "Style");
    gv::check(style != nullptr, kModule, "new", "Style is not available");
    // The price becomes the button's label at build time and is not read again here.
    const double price = gv::GVProducts::chargedCreditsOfType(product_, gv::Value(kCreditCoins));
    buyCoinsButton_ =
        style->addButton(std::static_pointer_cast<platform::Group>(sharedFromThis()),
                         gv::Table::of({
                             {"id", "btCredits"},
                             {"imageSheet", sheet},
                             {"sheetInfo", sheetInfo},
                             {"defaultImage", "button_coinbuy_up"},
                             {"overImage", "button_coinbuy_down"},
                             {"label", price},
                             {"font", Style::defaultFont},
                             {"fontSize", 25},
                             {"labelColor", gv::Table::of({{"default", colour(255, 255, 255, 255)},
                                                           {"over", colour(255, 255, 25, 255)}})},
                             {"xOffset", 20},
                             {"yOffset", 2},
                             {"x", kCoinButtonAt.x},
                             {"y", kCoinButtonAt.y},
                             {"onRelease", gv::makeProcedure([weak = weakSelf()](const gv::Args&) {
                                  if (const auto cell = weak.lock()) cell->buy();
                              })},
                         }));
}

void ItemCell::addCheckbox(const platform::ImageSheetPtr& sheet, const gv::TablePtr& sheetInfo) {
    checkbox_ = gv::GVUI::newButton(gv::Table::of({
        {"id", "checkbox"},
        {"defaultSrc", frameImage(sheet, sheetInfo, "toggle_off")},
        {"overSrc", frameImage(sheet, sheetInfo, "toggle_on")},
        {"x", kCheckboxAt.x},
        {"y", kCheckboxAt.y},
        // A press ticks or clears at once; the touch goes on to the carousel.
        {"onPress", gv::makeProcedure([weak = weakSelf()](const gv::Args&) {
             if (const auto cell = weak.lock()) cell->setSelected(!cell->isSelected());
         })},
    }));
    insert(checkbox_);
}

// With a single tick allowed, ticking B while A is ticked clears A, tells A's callback, empties
// the ticked list, then ticks B. That path skips the minimum check, since a new tick follows at
// once.
void ItemCell::setSelected(bool selected, bool silent) {
    ItemSelection& shared = *selection_;
    if (selected && !shared.allowMultipleSelection) {
        // A copy: the callbacks of the cleared cells may run anything.
        const auto cells = shared.cells;
        for (const auto& weak : cells) {
            const auto cell = weak.lock();
            if (!cell || !cell->selected_) continue;
            cell->tick(false);
            cell->tellChanged();
        }
        shared.ticked.clear();
    }
    if (selected == selected_) return;
    // Clearing is refused once it would go below the minimum. With a minimum of 1 and two cells
    // ticked, 2 <= 1 is false and one may go; with one left, 1 <= 1 holds and the tick stays. No
    // callback runs on a refusal.
    if (!selected && static_cast<double>(shared.ticked.size()) <= shared.minimumSelectedCells) {
        return;
    }
    auto& ticked = shared.ticked;
    if (selected) {
        ticked.push_back(weakSelf());
    } else {
        // Entries whose cell has been destroyed are swept out along with this one.
        std::erase_if(ticked, [this](const std::weak_ptr<ItemCell>& weak) {
            const auto cell = weak.lock();
            return !cell || cell.get() == this;
        });
    }
    // The state changes before the callback runs, so a callback that asks isSelected gets the new
    // value.
    tick(selected);
    if (!silent) tellChanged();
}

// Keeps the checkbox image and the flag in step, and touches neither the shared list nor the
// callback; those are the caller's job.
void ItemCell::tick(bool selected) {
    checkbox_->setSelected(selected);
    selected_ = selected;
}

void ItemCell::tellChanged() {
    if (onSetSelected_) (*onSetSelected_)({gv::Value(sharedFromThis())});
}

void ItemCell::showCheckbox() {
    checkbox_->setAlpha(1);
}

// Only the alpha changes: the checkbox stays in place, and the cell can still be ticked through
// setSelected.
void ItemCell::hideCheckbox() {
    checkbox_->setAlpha(0);
}

void ItemCell::hideBuyButtons() {
    if (buyCoinsButton_) buyCoinsButton_->setAlpha(0);
}

void ItemCell::buy() {
    game::playSound(kButtonSound1);
    // The shop is looked up at each press. Without a shop or a product, the press only makes its
    // sound.
    const auto shop = gv::global<gv::GVShop>("GVShop");
    if (shop && product_) shop->buy(product_);
}

void ItemCell::touch(const gv::TablePtr& event) {
    if (event->stringOr("phase", "") != "ended") return;
    // The cell jumps to the carousel's centre; nothing happens when it is already there.
    if (const auto content = std::dynamic_pointer_cast<gv::ScrollListContent>(parent())) {
        content->focusOnItem(sharedFromThis());
    }
}

// Exposes the cell's state by name to code that holds it as a generic value. Absent parts come
// back as nil rather than as a wrapped null pointer, and unknown names fall through to the group.
gv::Value ItemCell::get(std::string_view name) const {
    if (name == "isSelected") return selected_;
    if (name == "product") return product_ ? gv::Value(product_) : gv::Value();
    if (name == "checkbox") return gv::Value(checkbox_);
    if (name == "buyCoinsButton") return buyCoinsButton_ ? gv::Value(buyCoinsButton_) : gv::Value();
    if (name == "onSetSelected") return onSetSelected_ ? gv::Value(onSetSelected_) : gv::Value();
    return Group::get(name);
}

}  // namespace zorvane
