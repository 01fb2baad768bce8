/*
 * Shows one push button out of a set, one per state, and steps through them or jumps to one by
 * index or name. The buttons are all made up front and switching only changes their visibility.
 * Every lookup goes through indexOf, which turns an index or name into a checked position from 1,
 * and every switch ends in show, which keeps the visible button and current_ in step.
 */
#include "gvkit/StateButton.hpp"

#include <cmath>

#include "platform/widget/WidgetLibrary.hpp"

namespace gv {

namespace {
bool isStateName(const Value& name) {
    return !name.isNil() && !name.isNumber();
}
}  // namespace

std::shared_ptr<StateButton> StateButton::create(const TablePtr& states,
                                                 const Value& initialState) {
    auto button = std::shared_ptr<StateButton>(new StateButton());
    button->states_ = states ? states : Table::make();
    button->initialState_ = initialState;
    // Counted before the loop, which writes name keys into this same table.
    const std::size_t count = button->states_->length();
    for (std::size_t i = 1; i <= count; ++i) {
        const auto entry = button->states_->at(i).toTable();
        if (!entry) break;
        auto made = platform::WidgetLibrary::newButton(entry);
        button->insert(made);
        const Value name = entry->get("state");
        if (isStateName(name)) {
            // This writes into the table the caller passed. When two entries share a name, the
            // later index wins.
            button->states_->set(name, i);
            made->set("state", name);
        }
        button->buttons_.push_back(std::move(made));
    }
    button->setState(initialState);
    return button;
}

Value StateButton::currentState() const {
    const auto button = currentStateButton();
    return button ? button->get("state") : Value();
}

std::shared_ptr<platform::PushButton> StateButton::currentStateButton() const {
    // current_ counts from 1, the vector from 0.
    return current_ ? buttons_[*current_ - 1] : nullptr;
}

std::optional<std::size_t> StateButton::indexOf(const Value& state) const {
    Value index = state;
    if (!state.isNumber()) index = isStateName(state) ? states_->get(state) : Value();
    const auto n = index.toNumber();
    // Checked before the cast: with 3 buttons, 0, 4 and 2.5 are all refused. An unknown name
    // arrives here as nil and is refused too.
    if (!n || *n < 1 || *n > static_cast<double>(buttons_.size()) || *n != std::floor(*n)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(*n);
}

void StateButton::show(std::size_t index) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setVisible(i + 1 == index);
    current_ = index;
}

void StateButton::setState(const Value& state) {
    if (const auto index = indexOf(state)) show(*index);
}

void StateButton::goToNextState() {
    if (buttons_.empty()) return;
    // With 3 states, 3 % 3 + 1 gives 1 and 1 % 3 + 1 gives 2; an unset state counts as 0 and leads
    // to 1.
    show(current_.value_or(0) % buttons_.size() + 1);
}

void StateButton::goToPreviousState() {
    if (buttons_.empty()) return;
    // An unset state counts as the first, so stepping back from it shows the last.
    const std::size_t current = current_.value_or(1);
    show(current == 1 ? buttons_.size() : current - 1);
}

std::shared_ptr<platform::PushButton> StateButton::getButtonForState(const Value& state) const {
    const auto index = indexOf(state);
    return index ? buttons_[*index - 1] : nullptr;
}

void StateButton::removeTouchListeners() {
    for (const auto& button : buttons_) {
        for (const char* field : {"onPress", "onDrag", "onRelease"}) button->set(field, Value());
    }
}

Value StateButton::get(std::string_view name) const {
    if (name == "states") return states_;
    if (name == "initialState") return initialState_;
    if (name == "currentStateIndex") return current_ ? Value(*current_) : Value();
    if (name == "currentState") return currentState();
    if (name == "buttons") {
        auto list = Table::make();
        for (const auto& button : buttons_) list->append(Value(button));
        return list;
    }
    return Group::get(name);
}

}  // namespace gv
