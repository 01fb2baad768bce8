#pragma once

#include <optional>

#include "platform/core/Object.hpp"

namespace gv {

// The family of input controls that turn raw input into one point (x, y), in content
// coordinates, that a game can steer an object by. A control is inert until `activate` and again
// after `deactivate`; its constructor runs `initialize` and then `calibrate`.
class GameControl : public Object {
public:
    // The control's point; unset while the control has none.
    std::optional<double> x() const { return x_; }
    std::optional<double> y() const { return y_; }

    // Puts the control into its starting state.
    virtual void initialize() = 0;
    // Takes the present input as neutral (nothing for a control without calibration).
    virtual void calibrate() = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;

protected:
    std::optional<double> x_;
    std::optional<double> y_;
};

}  // namespace gv
