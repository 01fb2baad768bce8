/*
 * Keeps a row of buttons in which selecting one first forces the others off. Which button is
 * selected is not stored here: it is read from the buttons' own states each time. Both public
 * operations resolve their argument through the same lookup and do nothing when it fails, and
 * callbacks run after the state has changed.
 */
#include "gvkit/RadioButtons.hpp"

#include <cmath>

namespace gv {

namespace {
constexpr std::size_t kSelected = 1;
constexpr std::size_t kDeselected = 2;

void notify(const Value& callback, const std::shared_ptr<StateButton>& button,
            std::size_t position) {
    if (callback.isFunction()) callback.call({Value(button), Value(position)});
}
}  // namespace

std::shared_ptr<RadioButtons> RadioButtons::create() {
    return std::shared_ptr<RadioButtons>(new RadioButtons());
}

void RadioButtons::addButton(std::shared_ptr<StateButton> button) {
    insert(button);
    buttons_.push_back(std::move(button));
}

std::optional<std::pair<std::shared_ptr<StateButton>, std::size_t>> RadioButtons::find(
    const Value& button) const {
    if (const auto position = button.toNumber()) {
        const double p = *position;
        // Fractions such as 2.5 are refused, and so is NaN: it passes both range tests but differs
        // from its own floor.
        if (p < 1 || p > static_cast<double>(buttons_.size()) || p != std::floor(p)) {
            return std::nullopt;
        }
        const auto index = static_cast<std::size_t>(p);
        return std::pair{buttons_[index - 1], index};
    }
    const auto object = button.toObject<StateButton>();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (object && buttons_[i] == object) return std::pair{object, i + 1};
    }
    return std::nullopt;
}

// The lookup comes first, so an unknown button leaves the row untouched. A button already selected
// is deselected and selected again, with both callbacks called.
void RadioButtons::selectButton(const Value& button) {
    const auto found = find(button);
    if (!found) return;
    deselectAllButtons();
    found->first->setState(Value(kSelected));
    notify(onSelect_, found->first, found->second);
}

void RadioButtons::deselectButton(const Value& button, bool force) {
    const auto found = find(button);
    if (!found) return;
    if (found->first->currentStateIndex() == kDeselected) return;
    // The button itself is among those counted, so a count of 1 means it is the only one selected
    // and stays so.
    if (!force && selectedButtonsCount() < 2) return;
    found->first->setState(Value(kDeselected));
    notify(onDeselect_, found->first, found->second);
}

void RadioButtons::deselectAllButtons() {
    // Forced, as otherwise the last selected button would refuse to go.
    for (const auto& button : buttons_) deselectButton(Value(button), true);
}

std::size_t RadioButtons::selectedButtonsCount() const {
    std::size_t count = 0;
    for (const auto& button : buttons_) count += button->currentStateIndex() == kSelected;
    return count;
}

Value RadioButtons::get(std::string_view name) const {
    if (name == "onSelectButton") return onSelect_;
    if (name == "onDeselectButton") return onDeselect_;
    if (name == "buttons") {
        auto list = Table::make();
        // The list is built anew at each read, so changing it does not change the row.
        for (const auto& button : buttons_) list->append(Value(button));
        return list;
    }
    return Group::get(name);
}

void RadioButtons::set(std::string_view name, const Value& value) {
    if (name == "onSelectButton") return setOnSelectButton(value);
    if (name == "onDeselectButton") return setOnDeselectButton(value);
    Group::set(name, value);
}

}  // namespace gv
