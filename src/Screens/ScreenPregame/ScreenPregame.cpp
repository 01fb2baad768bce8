/*
 * Runs one scene from its lifecycle events: "create" builds the view in a fixed order, since the
 * counters are laid out from the finished buttons, and "destroy" drops the references. The chosen
 * mode lives in the settings, not in a member: a cell's callback writes it and the label is then
 * read back from there. Purchases arrive over the notification bus in didBuy, which updates the
 * cells, the balance and the counts from the current credits. The bus listeners are made once in
 * the constructor and switched on and off along with the back key.
 */
#include "Screens/ScreenPregame/ScreenPregame.hpp"

#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/Navigation.hpp"
#include "Screens/SceneProcedure.hpp"
#include "Screens/SceneSheet.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "Screens/ScreenPregame/ItemList.hpp"
#include "Screens/Style.hpp"
#include "Screens/TextFitting.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVShop.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Runtime.hpp"

namespace zorvane {

namespace {

constexpr const char* kModule = "ScreenPregame";
// Shared by the two counts and the mode label, which stand in one row.
constexpr double kCountFontSize = 25;
// The least room kept between the mode label and the play button.
constexpr double kLabelGap = 5;

// A frame of the sheet shown at a given size, not yet in a group.
std::shared_ptr<platform::Image> picture(const platform::ImageSheetPtr& sheet,
                                         const gv::TablePtr& info, const char* frame, double width,
                                         double height) {
    // Stays out of any group, so the caller decides whether to insert it or to hand it on, as
    // buildCarousel does in an item's table.
    auto image =
        gv::GVUtil::imageFromImageSheet(gv::Value(sheet), gv::Value(info), gv::Value(frame));
    // Stops with the frame's name before the pointer is used, so a wrong name in a row of the
    // carousel is easy to trace.
    gv::check(image != nullptr, kModule, "create", std::string("no frame \"") + frame + "\"");
    image->setWidth(width);
    image->setHeight(height);
    return image;
}

// A text placed by its top-left corner, so a longer text grows to the right.
platform::TextPtr countText(const platform::GroupPtr& parent, const std::string& text,
                            std::optional<platform::Colour> colour, double left, double top) {
    platform::TextOptions options;
    options.text = text;
    options.font = Style::defaultFont;
    options.fontSize = kCountFontSize;
    auto made = platform::display::newText(parent, options);
    // With no colour given the text keeps the one newText gave it; the mode label is made that
    // way.
    if (colour) made->setFillColour(colour->r, colour->g, colour->b, colour->a);
    // Set before the position, so that left and top are read as the corner and not as the centre.
    made->setReferencePoint(platform::ReferencePoint::TopLeft);
    made->setPosition(left, top);
    return made;
}

// Puts a centred object's left edge and vertical centre at a point.
void placeByLeftEdge(platform::DisplayObject& object, double left, double centreY) {
    // The position of a centred object is its middle, hence the half width: an icon 12 wide with
    // its left edge at 80 is put at x 86.
    object.setPosition(left + object.width() / 2, centreY);
}

// Sets the text and keeps the left edge where it was.
void setTextKeepingLeft(platform::Text& text, const std::string& value) {
    // Measured before the change, because the new text may move the edge. If the edge was at 100
    // and the new text starts at 95, the text is shifted by 5, whatever its reference point is.
    const double left = text.contentBounds().xMin;
    text.setText(value);
    text.translate(left - text.contentBounds().xMin, 0);
}

std::string countOf(std::string_view credit) {
    // Carries the same "x" prefix as kCountLayoutText, the text it replaces.
    return "x" + gv::formatNumber(game::credit(credit));
}

// Looked up at each use instead of being kept; the result can be null, so callers test it.
std::shared_ptr<gv::GVSettingsFile> settings() {
    return gv::global<gv::GVSettingsFile>("GVSettings");
}

}  // namespace

// The back key's release is passed on: the scene only hears it.
ScreenPregame::ScreenPregame()
    : backKey_([this] { backButtonEvent(); }, BackKeyHandler::Release::PassedOn) {
    // Registered without a target: called with the bus and the product record.
    didBuyListener_ = gv::makeProcedure([this](const gv::Args& args) {
        // Ownership is asked for when the call comes, as no shared pointer owns the scene yet
        // while the constructor runs. The locked pointer also keeps the scene alive until didBuy
        // returns.
        if (const auto alive = weak_from_this().lock()) didBuy(gv::arg(args, 1).toTable());
    });
    // One empty function serves both outcomes without a purchase, which change nothing on this
    // scene.
    ignoreListener_ = gv::makeProcedure([](const gv::Args&) {});
}

// The bus is found through the globals, so it is only looked up while a runtime exists. If the
// scene has already stopped listening, the call returns at once.
ScreenPregame::~ScreenPregame() {
    if (platform::Runtime::currentOrNull()) listenToShop(false);
}

// Every value other than the two tested here, an unknown one included, reads as the normal mode.
std::string ScreenPregame::modeName(double mode) {
    if (mode == kDaytimeMode) return "Daytime mode";
    if (mode == kEndlessmode) return "Endless mode";
    return "Normal mode";
}

void ScreenPregame::sceneEvent(const gv::TablePtr& event) {
    // The back key and the shop are heard from "entered" until the scene begins to fade out, so
    // no second scene change starts.
    backKey_.followScene(event);
    // Must come after followScene, which brings isListening up to date for this event; the shop
    // then follows the same span as the back key.
    listenToShop(backKey_.isListening());
    const std::string name = event->stringOr("name", "");
    if (name == "create") {
        create();
    } else if (name == "destroy") {
        reset();
    }
}

// Lets go of this object's own references only; it removes nothing from the view. The mode label
// is missing here because it is kept as a property of the view.
void ScreenPregame::reset() {
    carousel_.reset();
    back_.reset();
    play_.reset();
    howTo_.reset();
    coinsHolder_.reset();
    markerCount_.reset();
    disarmerCount_.reset();
}

void ScreenPregame::create() {
    // Starts from empty members, so nothing of an earlier visit is left if a step below fails.
    reset();
    const SceneSheet scene = SceneSheet::load(
        kModule, std::string(pregameResourcesFolder) + "pregame.png",
        gv::Value(gv::GVUtil::scaledImageSheet(std::string(pregameResourcesPath) + "pregame")));
    const auto& style = scene.style;
    const auto& sheet = scene.sheet;
    const auto& info = scene.info;
    const auto screen = game::screen();

    // Inserted first, so that it lies behind everything added later.
    auto background =
        platform::display::newRect(view(), screen.left, screen.top, screen.width, screen.height);
    background->setFill(platform::Colour{0, 0, 0, 255});
    buildCarousel(sheet, info);

    // Wraps the given member function with sceneProcedure and leaves the remaining options, such
    // as font and offsets, to the defaults in Style.
    const auto button = [&](const char* up, const char* down, double x, double y,
                            void (ScreenPregame::*release)()) {
        return style->addButton(view(), gv::Table::of({
                                            {"imageSheet", sheet},
                                            {"sheetInfo", info},
                                            {"defaultImage", up},
                                            {"overImage", down},
                                            {"label", ""},
                                            {"x", x},
                                            {"y", y},
                                            {"onRelease", sceneProcedure(*this, release)},
                                        }));
    };
    back_ = button("button_back_up", "button_back_down", screen.left + 30, screen.bottom - 30,
                   &ScreenPregame::backButtonEvent);
    play_ = button("button_play_up", "button_play_down", screen.right - 50, screen.bottom - 30,
                   &ScreenPregame::playButtonEvent);
    howTo_ = button("button_howto", "button_howto_down", screen.left + 50, screen.top + 30,
                    &ScreenPregame::howToButtonEvent);
    coinsHolder_ =
        style->addCoinsHolder(view(), gv::Table::of({{"value", game::credit(kCreditCoins)}}));
    // Has to follow the buttons: the row starts at the bounds of back_, and the mode label must
    // end before play_.
    buildCounters(sheet, info);
    // Replaces the layout text in both counts by the real numbers, once all positions are fixed.
    refreshCounts();
}

void ScreenPregame::buildCarousel(const platform::ImageSheetPtr& sheet, const gv::TablePtr& info) {
    // Read once, so that all three mode rows are compared with the same value.
    const int stored = game::selectedGame();
    // A row without a mode is an item: it gets no onSetSelected, and didBuy later relies on that
    // to tell items from modes. The normal mode has no product, as there is nothing to buy.
    struct Row {
        const char* frame;
        double width, height;
        std::optional<std::string_view> product;
        std::optional<double> descriptionFontSize;
        bool selected;
        bool selectable;
        std::optional<int> mode;
    };
    // The normal mode can always be selected, the other two only with a credit above 0. With the
    // daytime mode stored and a daytime credit of 1, its row is both selected and selectable; with
    // a credit of 0 it is not selectable.
    const Row rows[] = {
        {"item_marker", 129, 149, kProductMarker, 15, false, false, {}},
        {"item_disarmer", 150, 158, kProductBombDesarmer, {}, false, false, {}},
        {"item_zapper", 88, 149, kProductBugRemover, 15, false, false, {}},
        {"item_normal", 140, 149, {}, 16, stored == kNormalMode, true, kNormalMode},
        {"item_daytime", 111, 150, kProductDaytime, 16, stored == kDaytimeMode,
         game::credit(kCreditkDaytime) > 0, kDaytimeMode},
        {"item_endless", 145, 152, kProductEndless, 16, stored == kEndlessmode,
         game::credit(kCreditEndless) > 0, kEndlessmode},
    };
    auto items = gv::Table::make();
    for (const auto& row : rows) {
        auto item = gv::Table::of({
            {"image", picture(sheet, info, row.frame, row.width, row.height)},
            {"title", ""},
            {"description", ""},
            {"selected", row.selected},
            {"isSelectable", row.selectable},
        });
        // The optional keys are left out of the table when the row has no value for them.
        if (row.product) item->set("productName", *row.product);
        if (row.descriptionFontSize) item->set("descriptionFontSize", *row.descriptionFontSize);
        if (row.mode) item->set("onSetSelected", modeCallback(*row.mode));
        items->append(item);
    }
    const auto screen = game::screen();
    // Together these two limits ask for exactly one ticked cell: no second one beside it, and no
    // clearing of the last one.
    carousel_ = ItemList::newItemList(view(), gv::Table::of({
                                                  {"x", screen.centerX},
                                                  {"y", screen.centerY - 10},
                                                  {"xOffset", 20},
                                                  {"imageSheet", sheet},
                                                  {"sheetInfo", info},
                                                  {"allowMultipleSelection", false},
                                                  {"minimumSelectedCells", 1},
                                                  {"items", items},
                                              }));
}

void ScreenPregame::buildCounters(const platform::ImageSheetPtr& sheet, const gv::TablePtr& info) {
    const auto backBox = back_->contentBounds();
    // The common middle line of the row; texts are placed by their top, 10 above it.
    const double row = backBox.centre().y;

    auto markerIcon = picture(sheet, info, "counter_marker", 12, 43);
    // Each piece is placed from the bounds of the one before. With the back button ending at 60,
    // the icon spans 80 to 92 and the count starts at 97.
    placeByLeftEdge(*markerIcon, backBox.xMax + 20, row);
    view()->insert(markerIcon);
    markerCount_ = countText(view(), kCountLayoutText, platform::Colour{85, 131, 164, 255},
                             markerIcon->contentBounds().xMax + 5, row - 10);

    auto disarmerIcon = picture(sheet, info, "counter_bombdisarmer", 19, 42);
    // Measured from the middle of the marker count, not from its end. With that middle at 120 and
    // a back button 60 wide, the icon's left edge is at 150. The count still holds "x999" here, so
    // the distance is the same for any number of markers.
    placeByLeftEdge(*disarmerIcon, markerCount_->contentBounds().centre().x + backBox.width() / 2,
                    row);
    view()->insert(disarmerIcon);
    disarmerCount_ = countText(view(), kCountLayoutText, platform::Colour{192, 34, 33, 255},
                               disarmerIcon->contentBounds().xMax + 5, row - 10);

    // Starts 15 after the end of the second layout text, which leaves room for a count of up to
    // three digits.
    auto label = countText(view(), modeName(game::selectedGame()), std::nullopt,
                           disarmerCount_->contentBounds().xMax + 15, row - 10);
    // Must be set before showStoredMode, which finds the label through this property.
    view()->properties()->set("gameModeText", gv::Value(label));
    // The label already has its text; this call is needed to fit it into the room before the play
    // button.
    showStoredMode();
}

// Null without a view, or when the property holds no text.
platform::TextPtr ScreenPregame::modeLabel() const {
    return view() ? view()->property("gameModeText").toObject<platform::Text>() : nullptr;
}

// An empty list without a carousel, so didBuy can loop over it at any time.
std::vector<std::shared_ptr<ItemCell>> ScreenPregame::cells() const {
    return carousel_ ? ItemList::cells(*carousel_) : std::vector<std::shared_ptr<ItemCell>>{};
}

// Runs at the end of create and after each purchase; before create and after reset the pointers
// are null and nothing happens.
void ScreenPregame::refreshCounts() {
    if (markerCount_) setTextKeepingLeft(*markerCount_, countOf(kCreditMarker));
    if (disarmerCount_) setTextKeepingLeft(*disarmerCount_, countOf(kCreditFastBombRemove));
}

void ScreenPregame::showStoredMode() {
    const auto label = modeLabel();
    if (!label) return;
    // The text goes in first, because the fitting depends on its width. With the play button
    // starting at 400, the label has to end at 395.
    label->setText(modeName(game::selectedGame()));
    // The label's font runs wider than the layout allows for: rather than reach under the play
    // button, the label is drawn smaller, from the same top-left corner.
    fitTextLeftOf(*label, play_->contentBounds().xMin - kLabelGap);
}

gv::FunctionPtr ScreenPregame::modeCallback(int mode) {
    // Taken here and not in the constructor: the scene is owned by the time create runs. The
    // callback holds no strong reference, so cells and scene do not keep each other alive.
    const std::weak_ptr<gv::Object> weak = weak_from_this();
    return gv::makeProcedure([weak, this, mode](const gv::Args& args) {
        if (!weak.lock()) return;
        const auto cell = gv::arg(args, 0).toObject<ItemCell>();
        // Only a cell that is ticked now stores its mode. When the tick moves from normal to
        // daytime, a call for the normal cell finds it unselected and cannot overwrite the new
        // choice.
        if (cell && cell->isSelected()) {
            game::playSound(kButtonSound1);
            if (const auto stored = settings()) stored->write("selectedGame", mode);
        }
        // Done for an unticked cell as well; the label is read from the settings, so it shows what
        // is stored and not what this cell stands for.
        showStoredMode();
    });
}

void ScreenPregame::didBuy(const gv::TablePtr& product) {
    game::playSound(kBuySound);
    const bool consumable = product && product->truthy("consumable");
    // A consumable changes no cell, as it can be bought again; only the balance and the counts
    // move. A null product is treated the same way.
    if (product && !consumable) {
        for (const auto& cell : cells()) {
            // Compares the record itself and not its contents, so the cell must hold the same
            // table the shop sends.
            if (cell->product() != product) continue;
            // Only a mode is ever ticked: an item bought for good (the bug zapper) loses its
            // coin button but gets no checkbox, which would clear the chosen mode.
            if (cell->onSetSelected()) cell->showCheckbox();
            cell->hideBuyButtons();
        }
    }
    if (coinsHolder_) coinsHolder_->setValue(game::credit(kCreditCoins));
    refreshCounts();
}

void ScreenPregame::listenToShop(bool on) {
    // sceneEvent calls this for every event, so most calls end here and the bus is touched only
    // when the state changes.
    if (on == listeningToShop_) return;
    listeningToShop_ = on;
    const auto bus = gv::global<gv::GVNotification>("GVNotification");
    if (!bus) return;
    // The function objects are the ones made in the constructor; deregistering needs the same ones
    // that were registered.
    const std::pair<const char*, gv::FunctionPtr> entries[] = {
        {gv::GVShop::kDidBuy, didBuyListener_},
        {gv::GVShop::kDidNotBuy, ignoreListener_},
        {gv::GVShop::kProductNotAvailable, ignoreListener_},
    };
    for (const auto& [name, listener] : entries) {
        // Runs in both directions: when switching on, it keeps a listener from being entered twice
        // under one name; when switching off, it is the whole work.
        bus->deregister(gv::Value(name), gv::Value(), listener);
        if (on) bus->registerListener(gv::Value(name), gv::Value(), listener);
    }
}

// The handler decides whether the event counts and then runs the function given in the
// constructor, which is backButtonEvent.
void ScreenPregame::backKey(const gv::TablePtr& event) {
    backKey_.handle(event);
}

void ScreenPregame::backButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::gotoScene(homeScreenScriptFile, "fade", kBackFade);
}

// Passes no mode along, because the cell's callback has already stored it. The empty time leaves
// the length of the effect to gotoScene.
void ScreenPregame::playButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::gotoScene(gameScreenScriptFile, "crossFade", std::nullopt);
}

// The tutorial leads back here after its second page, and this scene is then built again.
void ScreenPregame::howToButtonEvent() {
    game::playSound(kButtonSound1);
    navigation::gotoScene(tutorialScreenScriptFile, "crossFade", std::nullopt);
}

}  // namespace zorvane
