/*
 * Shows a value as a stack of fill layers that move one after the other. setValue finds the layer
 * that holds the value and how full it is, places some layers at once and passes the rest to
 * runSteps, which has moveLayer carry out one step and goes on from its completion. A run number
 * shared by setValue, stop and runSteps ends a chain that has been overtaken. The labeled bar
 * starts a counting label alongside and then follows the same path.
 */
#include "gvkit/LifeBar.hpp"

#include <cmath>

#include "gvkit/WidgetParts.hpp"
#include "platform/core/Function.hpp"

namespace gv {

namespace {

constexpr double kUnpacedMoveMs = 200;  // a move without a speed
constexpr double kLabelStepMs = 20;

}  // namespace

LifeBar::LifeBar(Private, Parts parts)
    : FillBar(std::move(parts.frame)),
      barValue_(parts.barValue),
      totalValue_(parts.totalValue),
      speed_(parts.speed) {}

std::shared_ptr<LifeBar> LifeBar::create(Parts parts) {
    auto bar = std::make_shared<LifeBar>(Private{}, std::move(parts));
    bar->insertParts();
    return bar;
}

void LifeBar::setValue(double value, bool animate, const Value& onComplete) {
    transitions_->cancelAllTransitions();
    // A function animation may still call an old completion after the cancel; the new number makes
    // runSteps ignore it.
    const std::uint64_t run = ++run_;
    // The first value counts as a change from 0.
    const double previous = value_.value_or(0);
    const std::size_t count = images().size();

    // The layer that holds the value, and how full it is.
    std::size_t n = 1;
    double f = 0;
    // A value or barValue of zero or less skips this, leaving layer 1 as the holder with fraction
    // 0.
    if (value > 0 && barValue_ > 0) {
        const double layers = std::ceil(value / barValue_);
        // With barValue 100, a value of 250 needs 3 layers and fills the third to (250 - 200) /
        // 100 = 0.5. An exact 200 gives layer 2 at 1, not layer 3 at 0.
        f = (value - (layers - 1) * barValue_) / barValue_;
        // Beyond the last layer the top one is simply full: with 3 layers of 100, 450 would need 5
        // and gives layer 3 at 1. Comparing as doubles keeps a huge count away from the integer
        // cast.
        if (layers > static_cast<double>(count)) {
            n = count;
            f = 1;
        } else {
            n = static_cast<std::size_t>(layers);
        }
    }
    value_ = value;

    // Filling up empties the layers above at once and fills the ones below one by one; filling
    // down fills the ones below at once and empties the ones above one by one, from the top.
    std::vector<Step> atOnce;
    auto inTurn = std::make_shared<std::vector<Step>>();
    // With 3 layers of 100, going from 50 to 250 queues layer 1 to 1, layer 2 to 1, layer 3 to
    // 0.5. Going back to 50 queues layer 3 to 0, layer 2 to 0, layer 1 to 0.5.
    auto& below = previous < value ? *inTurn : atOnce;
    auto& above = previous < value ? atOnce : *inTurn;
    for (std::size_t k = count; k > n; --k) above.push_back({k, 0});
    for (std::size_t k = 1; k < n; ++k) below.push_back({k, 1});
    for (const auto& step : atOnce) moveLayer(step.layer, step.fraction, false, nullptr);
    // The layer holding the value goes last in both directions, so the completion waits for it.
    inTurn->push_back({n, f});
    runSteps(run, inTurn, 0, animate, onComplete);
}

void LifeBar::runSteps(std::uint64_t run, std::shared_ptr<const std::vector<Step>> steps,
                       std::size_t next, bool animate, Value onComplete) {
    if (run != run_) return;
    if (next == steps->size()) {
        if (onComplete.isFunction()) onComplete.call();
        return;
    }
    const Step step = (*steps)[next];
    // A weak pointer keeps a pending step from holding the bar alive; if the bar is gone, the
    // chain ends without calling the completion.
    const std::weak_ptr<LifeBar> weak = std::static_pointer_cast<LifeBar>(shared_from_this());
    moveLayer(step.layer, step.fraction, animate,
              [weak, run, steps, next, animate, onComplete] {
                  if (const auto self = weak.lock()) {
                      self->runSteps(run, steps, next + 1, animate, onComplete);
                  }
              });
}

void LifeBar::moveLayer(std::size_t layer, double fraction, bool animate,
                        std::function<void()> done) {
    if (animation().isFunction()) {
        // Layers placed at once come without a callback, so the function gets nil as its
        // completion for them.
        const Value completion =
            done ? Value(makeProcedure([done](const Args&) { done(); })) : Value();
        animation().call({Value(shared_from_this()), layer, fraction, animate, completion});
        return;
    }
    if (animation() != Value(kLifeBarAnimationMove)) return;
    // Layers count from 1, the image list from 0.
    const auto& image = images()[layer - 1];
    image->setReferencePoint(fillReferencePoint());
    const auto& t = travel();
    // Linear between the empty and full positions: from -100 to 0, a fraction of 0.25 gives -75.
    const double x = t.initialX + fraction * (t.finalX - t.initialX);
    const double y = t.initialY + fraction * (t.finalY - t.initialY);
    if (!animate) {
        image->setPosition(x, y);
        // Calling back directly lets an unanimated run of the built-in animation finish,
        // completion included, before setValue returns.
        if (done) done();
        return;
    }
    TweenParams params;
    params.x = x;
    params.y = y;
    params.transition = transition();
    const double speed = speed_.value_or(0);
    // Distance over units per ms gives the time: 60 units at 0.3 take 200 ms. A missing speed
    // counts as 0 and takes the fixed time, which also avoids dividing by zero.
    params.time = speed == 0 ? kUnpacedMoveMs
                             : distanceBetween(image->x(), image->y(), x, y) / speed;
    params.onComplete = std::move(done);
    startTween(image, params);
}

void LifeBar::stop() {
    // Cancelling tweens alone would not end a chain whose next step waits on a function animation.
    ++run_;
    transitions_->cancelAllTransitions();
}

Value LifeBar::get(std::string_view name) const {
    // Fields that are not set read as nil.
    const auto optional = [](const std::optional<double>& v) { return v ? Value(*v) : Value(); };
    if (name == "value") return optional(value_);
    if (name == "barValue") return barValue_;
    if (name == "totalValue") return optional(totalValue_);
    if (name == "speed") return optional(speed_);
    return FillBar::get(name);
}

// --- The labeled bar ---

LabeledLifeBar::LabeledLifeBar(Private key, Parts parts, std::shared_ptr<CountingText> label,
                               std::string labelFormat)
    : LifeBar(key, std::move(parts)),
      label_(std::move(label)),
      labelFormat_(std::move(labelFormat)) {}

std::shared_ptr<LabeledLifeBar> LabeledLifeBar::create(Parts parts,
                                                       std::shared_ptr<CountingText> label,
                                                       std::string labelFormat) {
    auto bar = std::make_shared<LabeledLifeBar>(Private{}, std::move(parts), std::move(label),
                                                std::move(labelFormat));
    bar->insertParts();
    // Inserted after the bar's own parts so that the label lies on top of them.
    bar->insert(bar->label_->displayObject());
    return bar;
}

void LabeledLifeBar::setValue(double value, bool animate, const Value& onComplete) {
    if (animate) {
        // The count lasts about as long as the layers take to get there.
        const double change = value - this->value().value_or(0);
        const auto& t = travel();
        // Distance the change covers, summed over the layers: a change of 150 with barValue 100
        // and a travel of 80 gives 120. At speed 0.2 the count then lasts 120 / 0.3 = 400 ms.
        const double dx = barValue() == 0 ? 0 : change * (t.finalX - t.initialX) / barValue();
        const double dy = barValue() == 0 ? 0 : change * (t.finalY - t.initialY) / barValue();
        const double speed = this->speed().value_or(0);
        const double time = speed == 0 ? kUnpacedMoveMs : std::hypot(dx, dy) / (speed * 1.5);
        label_->setValue(value, time, kLabelStepMs);
    } else {
        label_->setValue(value);
    }
    // Has to come after the label's timing, because it overwrites the value from which the change
    // is measured.
    LifeBar::setValue(value, animate, onComplete);
}

void LabeledLifeBar::stop() {
    label_->stop();
    LifeBar::stop();
}

void LabeledLifeBar::pause() {
    label_->pause();
    LifeBar::pause();
}

void LabeledLifeBar::resume() {
    label_->resume();
    LifeBar::resume();
}

}  // namespace gv
