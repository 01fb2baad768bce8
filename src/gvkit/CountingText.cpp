/*
 * Moves a number towards a target, one timer callback per step. setValue plans the steps, cancels
 * the count in progress and calls step, which shows a value and schedules itself again until the
 * target is reached. The plan lives in a Count shared with the timer callback, while value_ is
 * where the next count starts. The two concrete texts supply the display through showLabel and
 * displayObject.
 */
#include "gvkit/CountingText.hpp"

#include "gvkit/GVTimer.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"

namespace gv {

namespace {
constexpr const char* kModule = "GVText";
constexpr double kDefaultStepTime = 20;
}  // namespace

// One count: where it goes, by how much each step moves and how far it has come.
struct CountingText::Count {
    double target = 0;
    double steps = 1;
    double increment = 0;
    double stepTime = kDefaultStepTime;
    Value onComplete;
    double running = 0;
    double done = 0;
};

CountingText::CountingText(std::shared_ptr<GVTimer> timers, double value, const std::string& format)
    : value_(value),
      formatText_(format),
      format_(NumberFormat::check(format, kModule, "newUpdatableText")) {
    check(timers != nullptr, kModule, "newUpdatableText", "the timer module is not available");
    timers_ = std::make_shared<TimerControls>(std::move(timers));
}

void CountingText::setStringFormat(const std::string& format) {
    // Checked before the string is stored, so if the check throws, both fields keep the old
    // format.
    format_ = NumberFormat::check(format, kModule, "stringFormat");
    formatText_ = format;
}

void CountingText::setValue(double target, std::optional<double> duration,
                            std::optional<double> stepTime, const Value& onComplete) {
    auto count = std::make_shared<Count>();
    count->target = target;
    count->stepTime = stepTime.value_or(kDefaultStepTime);
    const double length = duration.value_or(0);
    // Steps may be fractional: 50 ms at 20 ms gives 2.5, so a count from 0 to 100 shows 40, 80
    // and, at the third step, 100. A duration shorter than one step gives less than 1, and the
    // first step already shows the target.
    if (count->stepTime >= 1 && length > 0) count->steps = length / count->stepTime;
    count->increment = (target - value_) / count->steps;
    count->onComplete = onComplete;
    // The count adds up on its own copy, so writing "value" while it runs does not shift its later
    // steps.
    count->running = value_;
    // Without this, the pending step of an earlier count would go on and both would write the
    // label in turn.
    stop();
    step(count);
}

void CountingText::step(const std::shared_ptr<Count>& count) {
    // Asked at each step, since the text may be removed between two of them; the count then ends
    // without its onComplete.
    if (displayObject()->isRemoved()) {
        stop();
        return;
    }
    count->done += 1;
    count->running += count->increment;
    if (count->done >= count->steps) {
        // Shows the target itself, so rounding errors gathered in running do not appear.
        showLabel(getLabel(count->target));
        value_ = count->target;
        // Comes after value_ is set, so a callback that calls setValue counts on from this target.
        if (count->onComplete.isFunction()) count->onComplete.call();
        return;
    }
    showLabel(getLabel(count->running));
    value_ = count->running;
    // The timer refers to the text weakly, so a pending step does not keep it alive. The count is
    // captured strongly because nothing else holds it between steps.
    const std::weak_ptr<CountingText> weak =
        std::dynamic_pointer_cast<CountingText>(displayObject());
    timers_->startTimer(count->stepTime, Value(makeProcedure([weak, count](const Args&) {
                            if (const auto self = weak.lock()) self->step(count);
                        })));
}

std::optional<Value> CountingText::countingField(std::string_view name) const {
    if (name == "value") return Value(value_);
    if (name == "stringFormat") return Value(formatText_);
    return std::nullopt;
}

bool CountingText::setCountingField(std::string_view name, const Value& value) {
    if (name == "value" && value.isNumber()) {
        // Stores the number without touching the label, which changes at the next step.
        value_ = value.asNumber();
        return true;
    }
    if (name == "stringFormat" && value.isString()) {
        setStringFormat(value.asString());
        return true;
    }
    return false;
}

std::shared_ptr<UpdatableText> UpdatableText::create(platform::TextOptions options,
                                                     std::shared_ptr<GVTimer> timers, double value,
                                                     const std::string& format) {
    auto text = std::shared_ptr<UpdatableText>(new UpdatableText(std::move(timers), value, format));
    // The first label is the text of the options; value and format do not alter it here.
    text->applyOptions(options);
    return text;
}

Value UpdatableText::get(std::string_view name) const {
    if (auto field = countingField(name)) return *field;
    return AutoAlignText::get(name);
}

void UpdatableText::set(std::string_view name, const Value& value) {
    if (!setCountingField(name, value)) AutoAlignText::set(name, value);
}

std::shared_ptr<UpdatableShadowText> UpdatableShadowText::create(
    std::shared_ptr<AutoAlignText> main, std::shared_ptr<AutoAlignText> shadow,
    std::shared_ptr<GVTimer> timers, double value, const std::string& format) {
    auto text = std::shared_ptr<UpdatableShadowText>(
        new UpdatableShadowText(std::move(timers), value, format));
    text->adopt(std::move(main), std::move(shadow));
    return text;
}

Value UpdatableShadowText::get(std::string_view name) const {
    if (auto field = countingField(name)) return *field;
    return ShadowText::get(name);
}

void UpdatableShadowText::set(std::string_view name, const Value& value) {
    // A "value" that is not a number, or a "stringFormat" that is not a string, is not taken and
    // goes on to the base like other names.
    if (!setCountingField(name, value)) ShadowText::set(name, value);
}

}  // namespace gv
