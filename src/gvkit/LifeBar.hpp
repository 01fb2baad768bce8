#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/CountingText.hpp"
#include "gvkit/FillBar.hpp"

namespace gv {

// The name of the life bar's built-in animation, also published as a global of the same name
// when GVLifeBar loads.
inline constexpr const char* kLifeBarAnimationMove = "kLifeBarAnimationMove";

// A layered bar: each fill image is a layer worth `barValue`, all in one masked window, layer 1
// lowest. As the value grows the first layer fills, then the second over it, and so on. An
// animated change moves the layers one after the other.
//
// The animation is the built-in one by name or a function called with (bar, layer index,
// fraction, animate, completion), which must call the completion (when given) once the layer
// has reached the fraction; the next layer waits for it.
class LifeBar : public FillBar {
protected:
    struct Private {};

public:
    struct Parts {
        Frame frame;  // its images are the layers; they move but are not scaled
        double barValue = 0;
        std::optional<double> totalValue;
        std::optional<double> speed;  // content units per ms
    };

    static std::shared_ptr<LifeBar> create(Parts parts);
    LifeBar(Private, Parts parts);

    // Shows the value (recorded as given, unclamped) and calls the completion, without
    // arguments, once the layer that holds the new value has reached it; at once when not
    // animated. Tweens still running from an earlier value are cancelled first.
    virtual void setValue(double value, bool animate = false, const Value& onComplete = {});
    // Cancels the layers' tweens where they are; a pending completion is never called.
    void stop() override;

    const std::vector<platform::DisplayObjectPtr>& fillImages() const { return images(); }
    double barValue() const { return barValue_; }
    std::optional<double> totalValue() const { return totalValue_; }
    std::optional<double> value() const { return value_; }
    std::optional<double> speed() const { return speed_; }

    // "value", "barValue", "totalValue" and "speed" besides the bar's common fields.
    Value get(std::string_view name) const override;

private:
    struct Step {
        std::size_t layer;  // from 1
        double fraction;
    };
    // Runs the steps from `next` on, each once the one before has finished, then the completion;
    // a later setValue or stop ends the run.
    void runSteps(std::uint64_t run, std::shared_ptr<const std::vector<Step>> steps,
                  std::size_t next, bool animate, Value onComplete);
    // Moves one layer to a fraction and calls `done` once it is there (never for an animation
    // it does not know).
    void moveLayer(std::size_t layer, double fraction, bool animate, std::function<void()> done);

    double barValue_;
    std::optional<double> totalValue_;
    std::optional<double> speed_;
    std::optional<double> value_;
    std::uint64_t run_ = 0;
};

// A life bar with a counting label on top that shows the value, a slash and the total.
class LabeledLifeBar : public LifeBar {
public:
    static std::shared_ptr<LabeledLifeBar> create(Parts parts,
                                                  std::shared_ptr<CountingText> label,
                                                  std::string labelFormat);
    LabeledLifeBar(Private, Parts parts, std::shared_ptr<CountingText> label,
                   std::string labelFormat);

    // Counts the label to the value (in 20 ms steps over the time the layers need, when
    // animated), then shows the value in the bar.
    void setValue(double value, bool animate = false, const Value& onComplete = {}) override;
    // The label's count first, then the bar's tweens.
    void stop() override;
    void pause() override;
    void resume() override;

    const std::shared_ptr<CountingText>& label() const { return label_; }
    // The label's number format: the value's format, the slash and the total's text.
    const std::string& labelFormat() const { return labelFormat_; }

private:
    std::shared_ptr<CountingText> label_;
    std::string labelFormat_;
};

}  // namespace gv
