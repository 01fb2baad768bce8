/*
 * Builds a row of buttons in which a release on a button changes the selection through the row.
 * newRow() completes the options, creates the row, has GVStyle make a button for each pair and
 * puts the finished row on the stage. Button and row are linked by the onRelease listeners, which
 * wrapRelease() replaces in the state tables before the buttons are made from them.
 */
#include "gvkit/GVRadioButtons.hpp"

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

// The state's onRelease becomes: the row's own step first, then the state's listener with the
// same event, whose result the button gets.
void wrapRelease(const TablePtr& state, std::function<void(RadioButtons&)> rowStep,
                 const std::weak_ptr<RadioButtons>& row) {
    if (!state) return;
    const Value kept = state->get("onRelease");
    state->set("onRelease", makeFunction([kept, rowStep, row](const Args& args) {
                   // Once the row is gone its step is skipped, but the kept listener still runs.
                   if (const auto self = row.lock()) rowStep(*self);
                   return kept.isFunction() ? kept.call(args) : Value();
               }));
}

}  // namespace

GVRadioButtons::GVRadioButtons(std::shared_ptr<GVStyle> style)
    : style_(std::move(style)),
      defaults_(Table::of({{"buttonsParams", Table::make()},
                           {"buttonOffset", Table::of({{"x", 100}, {"y", 0}})},
                           {"initialIndex", 1}})) {
    // The member is tested, as the parameter is empty after the move.
    check(style_ != nullptr, "GVRadioButtons", "load", "GVStyle must load first");
}

std::shared_ptr<RadioButtons> GVRadioButtons::newRow(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_);
    auto row = RadioButtons::create();
    row->setOnSelectButton(o->get("onSelectButton"));
    row->setOnDeselectButton(o->get("onDeselectButton"));
    // The listeners belong to the row's own buttons, so a strong pointer in them could keep the
    // row alive for good.
    const std::weak_ptr<RadioButtons> weak = row;
    const auto pairs = o->table("buttonsParams");
    const auto offset = o->table("buttonOffset");
    const double dx = offset ? offset->numberOr("x", 0) : 0;
    const double dy = offset ? offset->numberOr("y", 0) : 0;
    const Value initial = o->get("initialIndex");
    const std::size_t count = pairs ? pairs->length() : 0;
    for (std::size_t i = 1; i <= count; ++i) {
        const auto pair = pairs->at(i).toTable();
        const auto selected = pair ? pair->table(1) : nullptr;
        const auto deselected = pair ? pair->table(2) : nullptr;
        // A release in the selected state deselects button i and one in the deselected state
        // selects it; i matches the order in which the buttons are added.
        wrapRelease(
            selected, [i](RadioButtons& r) { r.deselectButton(Value(i)); }, weak);
        wrapRelease(
            deselected, [i](RadioButtons& r) { r.selectButton(Value(i)); }, weak);
        auto states = Table::make();
        if (selected) states->append(selected);
        if (deselected) states->append(deselected);
        // In a full pair state 1 is the selected one and 2 the deselected one. With the default
        // offset the third button stands at x = (3 - 1) * 100 = 200. An initialIndex that matches
        // no button makes them all start with state 2.
        auto button = style_->newStateButton(Table::of({
            {"states", states},
            {"initialState", initial == Value(i) ? 1 : 2},
            {"x", static_cast<double>(i - 1) * dx},
            {"y", static_cast<double>(i - 1) * dy},
        }));
        row->addButton(std::move(button));
    }
    platform::display::stageGroup()->insert(row);
    return row;
}

}  // namespace gv
