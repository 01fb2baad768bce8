#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/AutoAlignText.hpp"
#include "gvkit/GVUtilNumberFormat.hpp"
#include "gvkit/ShadowText.hpp"
#include "gvkit/TimerControls.hpp"

namespace gv {

class GVTimer;

// A text that shows a formatted number and counts towards a new value in timed steps. The steps
// are timers of the text's own timer controls, so pause, resume and stop hold, continue or end a
// count; a text that has been removed from the stage takes no further step.
class CountingText {
public:
    virtual ~CountingText() = default;
    CountingText(const CountingText&) = delete;
    CountingText& operator=(const CountingText&) = delete;

    // The value shown, fractional while a count runs.
    double value() const { return value_; }
    const std::string& stringFormat() const { return formatText_; }
    // A format needs exactly one numeric conversion.
    void setStringFormat(const std::string& format);
    // The format applied to a value.
    std::string getLabel(double value) const { return format_.apply(value); }

    // Counts from the value shown to the target: duration / stepTime steps (not rounded; one step
    // without a duration or with a step time below 1 ms; 20 ms steps by default), the first at
    // once, the exact target last, then onComplete. A count still running ends here without its
    // onComplete.
    void setValue(double target, std::optional<double> duration = std::nullopt,
                  std::optional<double> stepTime = std::nullopt, const Value& onComplete = {});
    void pause() { timers_->pauseAllTimers(); }
    void resume() { timers_->resumeAllTimers(); }
    void stop() { timers_->stopAllTimers(); }
    TimerControls& timerControls() { return *timers_; }

    // The text itself, to place it or put it into a group.
    virtual std::shared_ptr<platform::DisplayObject> displayObject() = 0;

protected:
    CountingText(std::shared_ptr<GVTimer> timers, double value, const std::string& format);
    virtual void showLabel(const std::string& label) = 0;
    // The fields "value" and "stringFormat", for the texts' get and set.
    std::optional<Value> countingField(std::string_view name) const;
    bool setCountingField(std::string_view name, const Value& value);

private:
    struct Count;
    void step(const std::shared_ptr<Count>& count);

    std::shared_ptr<TimerControls> timers_;
    double value_ = 0;
    std::string formatText_;
    NumberFormat format_;
};

// A counting auto-aligned text.
class UpdatableText : public AutoAlignText, public CountingText {
public:
    static std::shared_ptr<UpdatableText> create(platform::TextOptions options,
                                                 std::shared_ptr<GVTimer> timers, double value,
                                                 const std::string& format);
    std::shared_ptr<platform::DisplayObject> displayObject() override { return sharedFromThis(); }

    // "value" and "stringFormat" besides the text's own fields.
    Value get(std::string_view name) const override;
    void set(std::string_view name, const Value& value) override;

protected:
    void showLabel(const std::string& label) override { setText(label); }

private:
    UpdatableText(std::shared_ptr<GVTimer> timers, double value, const std::string& format)
        : CountingText(std::move(timers), value, format) {}
};

// A counting shadow text.
class UpdatableShadowText : public ShadowText, public CountingText {
public:
    static std::shared_ptr<UpdatableShadowText> create(std::shared_ptr<AutoAlignText> main,
                                                       std::shared_ptr<AutoAlignText> shadow,
                                                       std::shared_ptr<GVTimer> timers,
                                                       double value, const std::string& format);
    std::shared_ptr<platform::DisplayObject> displayObject() override { return sharedFromThis(); }

    Value get(std::string_view name) const override;
    void set(std::string_view name, const Value& value) override;

protected:
    void showLabel(const std::string& label) override { setText(label); }

private:
    UpdatableShadowText(std::shared_ptr<GVTimer> timers, double value, const std::string& format)
        : CountingText(std::move(timers), value, format) {}
};

}  // namespace gv
