#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/widget/PushButton.hpp"

namespace gv {

// A button of several states, each drawn by a push button of its own, of which exactly one is
// visible. States are addressed by index (from 1) or by name: `states` maps index to the state's
// push-button options and every name to its index. A name may be any value but a number or
// nothing (false and true work). The button never changes its state by itself; the listeners in
// the states' options decide.
class StateButton : public platform::Group {
public:
    // Makes one push button per entry of `states` (up to the first gap) and shows
    // `initialState`.
    static std::shared_ptr<StateButton> create(const TablePtr& states, const Value& initialState);

    const std::vector<std::shared_ptr<platform::PushButton>>& buttons() const { return buttons_; }
    const TablePtr& states() const { return states_; }
    const Value& initialState() const { return initialState_; }
    // The visible state's index and name; unset until a state has been shown.
    std::optional<std::size_t> currentStateIndex() const { return current_; }
    Value currentState() const;

    // The visible state's button, or nothing.
    std::shared_ptr<platform::PushButton> currentStateButton() const;
    // Shows the state of an index or a name; anything else changes nothing.
    void setState(const Value& state);
    // After the last state comes the first, before the first the last.
    void goToNextState();
    void goToPreviousState();
    std::shared_ptr<platform::PushButton> getButtonForState(const Value& state) const;
    // Clears onPress, onDrag and onRelease of every state's button.
    void removeTouchListeners();

    // "states", "initialState", "currentStateIndex", "currentState" and "buttons".
    Value get(std::string_view name) const override;

private:
    StateButton() = default;
    std::optional<std::size_t> indexOf(const Value& state) const;
    void show(std::size_t index);

    std::vector<std::shared_ptr<platform::PushButton>> buttons_;
    TablePtr states_;
    Value initialState_;
    std::optional<std::size_t> current_;
};

}  // namespace gv
