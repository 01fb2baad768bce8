#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gvkit/FillBar.hpp"

namespace gv {

// The names of the loading bar's built-in animations, also published as globals of the same
// names when GVLoadingBar loads.
inline constexpr const char* kLoadingBarAnimationMove = "kLoadingBarAnimationMove";
inline constexpr const char* kLoadingBarAnimationScale = "kLoadingBarAnimationScale";

// A progress bar over a value range: one or more fill images slide (or scale) inside a masked
// window between their empty and full positions, in proportion to the value, at once or at a
// speed. The animation is a built-in one by name or a function called with (bar, fraction,
// animate).
class LoadingBar : public FillBar {
    struct Private {};

public:
    struct FillImage {
        platform::DisplayObjectPtr image;
        std::optional<double> speed;  // its own factor on the bar's speed
    };
    struct Parts {
        Frame frame;
        std::vector<std::optional<double>> speeds;  // one per fill image
        double minValue = 0, maxValue = 100;
        double speed = 1;  // content (or scale) units per ms
    };

    static std::shared_ptr<LoadingBar> create(Parts parts);
    LoadingBar(Private, Parts parts);

    // Shows the value: the fraction |value - minValue| / |maxValue - minValue|, not clamped.
    // With an empty range the value recorded is 0 and the fill empty.
    void setValue(double value, bool animate = false);
    // Shows a fraction through the bar's animation.
    void setPercent(double fraction, bool animate = false);

    const std::vector<FillImage>& fillImages() const { return fillImages_; }
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    std::optional<double> value() const { return value_; }
    std::optional<double> percent() const { return percent_; }
    double speed() const { return speed_; }
    void setSpeed(double speed) { speed_ = speed; }

    // "value", "percent", "minValue", "maxValue", "speed" (which can be written) besides the
    // bar's common fields.
    Value get(std::string_view name) const override;
    void set(std::string_view name, const Value& value) override;

private:
    enum class Motion { Move, Scale };
    void animateFill(Motion motion, double fraction, bool animate);

    std::vector<FillImage> fillImages_;
    double minValue_, maxValue_;
    double speed_;
    std::optional<double> value_;
    std::optional<double> percent_;
};

}  // namespace gv
