#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "gvkit/StateButton.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// A row of two-state buttons (state 1 selected, state 2 deselected) of which selecting one
// deselects the others; a tap on the only selected button leaves it selected. A button is given
// by its position in the row (from 1) or as itself. `onSelectButton` and `onDeselectButton` are
// called with (button, position) and read at every call, so they can be replaced.
class RadioButtons : public platform::Group {
public:
    static std::shared_ptr<RadioButtons> create();

    const std::vector<std::shared_ptr<StateButton>>& buttons() const { return buttons_; }
    void addButton(std::shared_ptr<StateButton> button);

    const Value& onSelectButton() const { return onSelect_; }
    const Value& onDeselectButton() const { return onDeselect_; }
    void setOnSelectButton(Value callback) { onSelect_ = std::move(callback); }
    void setOnDeselectButton(Value callback) { onDeselect_ = std::move(callback); }

    // Deselects every button (their callbacks first), then selects this one.
    void selectButton(const Value& button);
    // Deselects a selected button unless it is the last one selected and `force` is not set.
    void deselectButton(const Value& button, bool force = false);
    void deselectAllButtons();
    std::size_t selectedButtonsCount() const;

    // "buttons", "onSelectButton" and "onDeselectButton"; the two callbacks can be written.
    Value get(std::string_view name) const override;
    void set(std::string_view name, const Value& value) override;

private:
    RadioButtons() = default;
    // The button and its position, or nothing when it is not in the row.
    std::optional<std::pair<std::shared_ptr<StateButton>, std::size_t>> find(
        const Value& button) const;

    std::vector<std::shared_ptr<StateButton>> buttons_;
    Value onSelect_;
    Value onDeselect_;
};

}  // namespace gv
