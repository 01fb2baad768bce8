// GVStyle's wrappers that hand a style to another component: the table view (the item carousel),
// the scroll view and the parallax stack.
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVParallax.hpp"
#include "gvkit/GVScrollList.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVStyleSupport.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/widget/WidgetLibrary.hpp"

namespace gv {

namespace {

// Writes the style's keys into the options, absent ones included: the style's word holds.
void takeFromStyle(const TablePtr& options, const TablePtr& style,
                   std::initializer_list<std::pair<const char*, const char*>> keys) {
    // Runs after the defaults are filled in and sets without looking at the old value, so a key
    // listed here can't be overridden by the caller: a scrollMaskFile passed in is replaced even
    // when the style has no mask.
    for (const auto& [option, key] : keys) options->set(option, style->get(key));
}

}  // namespace

// Fills in the options, lays the style's values over them and lets the style's orientation choose
// the list class. With null options a fresh table is used; otherwise the caller's own table is
// changed, so it holds the style's values afterwards.
std::shared_ptr<ScrollList> GVStyle::newTableView(const TablePtr& options) {
    const char* operation = "newTableView";
    const auto& s = screen_;
    const auto o = GVTable::insertDefaultKeys(options, Table::of({{"style", 1},
                                                                  {"numItems", 0},
                                                                  {"initialFocus", 1},
                                                                  {"disableFocus", false},
                                                                  {"x", s.centerX},
                                                                  {"y", s.centerY}}));
    const auto style = findStyle(o->get("styleSheet"), "tableView", o->get("style"), operation);
    // Most keys keep their name, but the style's "mask" becomes the list's "scrollMaskFile".
    takeFromStyle(o, style,
                  {{"scrollMaskFile", "mask"},
                   {"xOffset", "xOffset"},
                   {"yOffset", "yOffset"},
                   {"rightBorder", "rightBorder"},
                   {"leftBorder", "leftBorder"},
                   {"topBorder", "topBorder"},
                   {"bottomBorder", "bottomBorder"}});
    // Copied after the defaults, so x and y are present by now; a centerX or centerY given by the
    // caller is overwritten.
    o->set("centerX", o->get("x"));
    o->set("centerY", o->get("y"));

    const Value orientation = style->get("orientation");
    // The loaded module is only tested here, since the lists below are built through static
    // functions.
    check(platform::requireAs<GVScrollList>("gvkit.GVScrollList") != nullptr, kStyleModule,
          operation, "gvkit.GVScrollList could not be loaded");
    std::shared_ptr<ScrollList> list;
    if (orientation == Value("horizontal")) {
        list = GVScrollList::newHorizontalScrollList(o);
    } else if (orientation == Value("vertical")) {
        list = GVScrollList::newVerticalScrollList(o);
    } else {
        // A style without an orientation ends here too. This branch must not fall through, because
        // the mask lines below use the list unconditionally.
        fail(kStyleModule, operation,
             "the orientation of a table view style is \"horizontal\" or \"vertical\", not " +
                 GVUtil::injectiveToString(orientation));
    }
    // The mask position is set on the finished list rather than through its options; without a
    // number in the style the list keeps what it has.
    if (const auto maskX = style->number("maskX")) list->setMaskX(*maskX);
    if (const auto maskY = style->number("maskY")) list->setMaskY(*maskY);
    return list;
}

// Without a position or size in the options the view covers the whole screen, as the defaults come
// from the screen's edges and extent.
std::shared_ptr<platform::ScrollView> GVStyle::newScrollView(const TablePtr& options) {
    const auto& s = screen_;
    const auto o = GVTable::insertDefaultKeys(options, Table::of({{"style", 1},
                                                                  {"top", s.screenTop},
                                                                  {"left", s.screenLeft},
                                                                  {"width", s.screenWidth},
                                                                  {"height", s.screenHeight}}));
    const auto style =
        findStyle(o->get("styleSheet"), "scrollView", o->get("style"), "newScrollView");
    takeFromStyle(
        o, style,
        {{"hideBackground", "hideBackground"}, {"maskFile", "maskFile"}, {"bgColor", "bgColor"}});
    return platform::WidgetLibrary::newScrollView(o);
}

// The options serve only to pick the style, by sheet and id; the parallax is built from the style
// table alone, so other options have no effect on it.
std::shared_ptr<Parallax> GVStyle::newParallax(const TablePtr& options) {
    const char* operation = "newParallax";
    const auto o = GVTable::insertDefaultKeys(options, Table::of({{"style", 1}}));
    const auto style = findStyle(o->get("styleSheet"), "parallax", o->get("style"), operation);
    const auto parallax = requireLibraryModule("GVParallax").toObject<GVParallax>();
    check(parallax != nullptr, kStyleModule, operation, "GVParallax could not be loaded");
    return parallax->newParallax(style);
}

}  // namespace gv
