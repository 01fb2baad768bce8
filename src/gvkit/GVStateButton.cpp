/*
 * Makes two kinds of multi-state button. One completes its options from shared defaults, builds a
 * StateButton and puts it on the stage; the other builds a group with one image button per state
 * and switches their visibility on release.
 */
#include "gvkit/GVStateButton.hpp"

#include "gvkit/GVTable.hpp"
#include "gvkit/ImageButton.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

// The listener of a state in one of the cycling button's arrays, when it is a function.
Value listenerAt(const TablePtr& list, std::size_t index) {
    // A missing list and an entry that is no function both give nil, so a state's listener is
    // optional.
    if (!list) return {};
    const Value listener = list->get(index);
    return listener.isFunction() ? listener : Value();
}

}  // namespace

GVStateButton::GVStateButton()
    : defaults_(Table::of({{"states", Table::make()}, {"initialState", 1}})) {}

std::shared_ptr<StateButton> GVStateButton::newButton(const TablePtr& options) {
    const auto o = GVTable::insertDefaultKeys(options, defaults_);
    auto button = StateButton::create(o->table("states"), o->get("initialState"));
    platform::display::stageGroup()->insert(button);
    return button;
}

platform::GroupPtr GVStateButton::newCycling(const TablePtr& options) {
    // Absent options leave this null, so the check below also guards the later reads from options.
    const auto buttons = options ? options->table("buttons") : nullptr;
    // The check carries no message of its own.
    checkMessage(buttons && buttons->length() > 1, "assertion failed!");
    const auto over = options->table("buttonsOver");
    const auto onPress = options->table("onPressArray");
    const auto onRelease = options->table("onReleaseArray");
    const Value visible = options->get("defaultVisible");

    auto group = platform::display::newGroup();
    // The group owns the buttons and they receive these listeners, so a strong pointer here could
    // keep the group alive through its own children.
    const std::weak_ptr<platform::Group> weakGroup = group;
    const std::size_t count = buttons->length();
    for (std::size_t i = 1; i <= count; ++i) {
        const Value pressed = listenerAt(onPress, i);
        const Value released = listenerAt(onRelease, i);
        auto press = makeFunction([pressed](const Args&) {
            if (pressed.isFunction()) pressed.call();
            return Value(true);
        });
        auto release = makeFunction([weakGroup, released, i, count](const Args&) {
            if (const auto self = weakGroup.lock()) {
                self->child(i)->setVisible(false);
                // Children count from 1 in insertion order, matching i. With three buttons, 1
                // leads to 2, 2 to 3, and 3 to 3 % 3 + 1 = 1.
                self->child(i % count + 1)->setVisible(true);
            }
            // Runs after the switch, so the listener already finds the next state showing.
            if (released.isFunction()) released.call();
            return Value(true);
        });
        auto made = ImageButton::create(Table::of({{"defaultSrc", buttons->get(i)},
                                                   {"overSrc", over ? over->get(i) : Value()},
                                                   {"onPress", press},
                                                   {"onRelease", release}}));
        group->insert(made);
        // A nil defaultVisible equals no index, which leaves the buttons hidden.
        made->setVisible(visible == Value(i));
    }
    return group;
}

}  // namespace gv
