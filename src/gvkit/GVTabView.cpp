/*
 * Builds tab views: a content group and a button group, with a row of two-state buttons made by
 * the style module. Options are completed from one defaults table kept by the module, then both
 * groups are placed and the tabs are laid out one after another. A tap reaches the view through a
 * weak pointer and asks it to change its content index. The first index is set last, once the
 * tabs, callback and flags are in place.
 */
#include "gvkit/GVTabView.hpp"

#include "gvkit/GVAudio.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

// A view's place among the tab view's children.
std::size_t childPosition(const TablePtr& params) {
    // Fractions are cut and values below 1 raised to 1, so 2.7 gives 2 and 0 gives 1.
    const double z = params ? params->numberOr("zIndex", 1) : 1;
    return z < 1 ? 1 : static_cast<std::size_t>(z);
}

}  // namespace

GVTabView::GVTabView(std::shared_ptr<GVStyle> style)
    : style_(std::move(style)),
      defaults_(Table::of({
          {"buttons", Table::make()},
          {"buttonOffset", Table::of({{"x", 0}, {"y", 0}})},
          {"buttonViewParams", Table::of({{"x", 0}, {"y", 0}, {"zIndex", 2}})},
          {"contentViewParams", Table::of({{"x", 0}, {"y", 0}, {"zIndex", 1}})},
          {"initialContentIndex", 1},
          {"ignoreReferencePoint", false},
      })) {
    // Tests the member, since the parameter has been moved from by now.
    check(style_ != nullptr, "GVTabView", "load", "GVStyle must load first");
}

// Runs before the tabs are made, so a background enters the button group ahead of them. Null
// params leave the group where it is.
void GVTabView::placeView(platform::Group& group, const TablePtr& params) {
    if (!params) return;
    group.setPosition(params->numberOr("x", 0), params->numberOr("y", 0));
    if (!params->has("backgroundImage")) return;
    if (auto background = style_->newImage(params->get("backgroundImage"))) {
        background->setReferencePoint(platform::ReferencePoint::TopLeft);
        background->setPosition(0, 0);
        group.insert(background);
    }
}

std::shared_ptr<TabView> GVTabView::newTabView(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_);
    const auto contentParams = o->table("contentViewParams");
    const auto buttonParams = o->table("buttonViewParams");
    auto view = TabView::create(childPosition(contentParams), childPosition(buttonParams));
    placeView(*view->contentView(), contentParams);
    placeView(*view->buttonView(), buttonParams);
    const auto& buttonView = view->buttonView();

    const auto offset = o->table("buttonOffset");
    const double gapX = offset ? offset->numberOr("x", 0) : 0;
    const double stepY = offset ? offset->numberOr("y", 0) : 0;
    const Value initial = o->get("initialContentIndex");
    const std::weak_ptr<TabView> weak = view;
    const auto entries = o->table("buttons");
    double x = 0, y = 0;
    for (std::size_t i = 1; entries && i <= entries->length(); ++i) {
        const auto entry = entries->at(i).toTable();
        // The first entry that is not a table ends the row; entries after it get no tab.
        if (!entry) break;
        const Value sound = entry->get("sound");
        // The view holds the tab and the tab holds this handler, so a strong pointer to the view
        // would keep all three alive for good.
        auto release = makeFunction([weak, sound, i](const Args&) {
            if (!sound.isNil()) {
                if (const auto audio = global<GVAudio>("GVAudio")) audio->playSound(sound);
            }
            if (const auto self = weak.lock()) self->setContentIndex(Value(i));
            return Value(true);
        });
        // Only the unselected state has a release handler, so a tap on the selected tab neither
        // plays its sound nor sets the index.
        auto states = Table::list({
            Table::of({{"state", false},
                       {"style", entry->get("defaultStyle")},
                       {"label", entry->get("label")},
                       {"onRelease", release}}),
            Table::of({{"state", true},
                       {"style", entry->get("selectedStyle")},
                       {"label", entry->get("label")}}),
        });
        auto tab = style_->newStateButton(
            Table::of({{"states", states}, {"initialState", initial == Value(i)}}));
        tab->setReferencePoint(platform::ReferencePoint::TopLeft);
        tab->setPosition(x, y);
        buttonView->insert(tab);
        // With a gap of 5, a step of 3 and tabs 100 and 80 wide, the tabs stand at (0, 0), (105,
        // 3) and (190, 6).
        x += tab->contentWidth() + gapX;
        y += stepY;
        view->addTab(std::move(tab));
    }

    // The callback and the flag must be set before setContentIndex below, which loads the initial
    // content.
    view->setContentCallback(o->get("contentCallback"));
    view->setIgnoreReferencePoint(o->truthy("ignoreReferencePoint"));
    platform::display::stageGroup()->insert(view);
    view->setContentIndex(initial);
    return view;
}

}  // namespace gv
