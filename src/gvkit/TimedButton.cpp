/*
 * Runs a button's cool-down on a state machine with two states. An input such as delay goes to the
 * machine, whose enter action finds the button through the record and switches the look. Entering
 * the cool-down starts the fill tween, and its end sends the restore input, which leads back to
 * the enabled state. The machine's record, the look and the fill thus change together, and only
 * through the enter actions.
 */
#include "gvkit/TimedButton.hpp"

#include "gvkit/GVStateMachine.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "platform/core/Function.hpp"

namespace gv {

namespace {

constexpr const char* kInputDelay = "kInputDelay";
constexpr const char* kInputRestore = "kInputRestore";

// What the machine's record knows of its button: the definition is shared, so its actions find
// their button here. Held weakly, as the button owns the record.
struct MachineOwner : Object {
    std::weak_ptr<TimedButton> button;
};

// Null when the value is no table, has no owner or its button is already destroyed; the enter
// action then does nothing.
std::shared_ptr<TimedButton> ownerOf(const Value& machine) {
    const auto record = machine.toTable();
    const auto owner = record ? record->get("owner").toObject<MachineOwner>() : nullptr;
    return owner ? owner->button.lock() : nullptr;
}

}  // namespace

// Wraps a member function as a procedure that takes the machine's record as its first argument.
// Nothing here refers to a particular button, which is what allows the definition to be shared.
TablePtr TimedButton::newMachineDefinition() {
    const auto action = [](void (TimedButton::*enter)()) {
        return makeProcedure([enter](const Args& args) {
            if (const auto button = ownerOf(arg(args, 0))) (button.get()->*enter)();
        });
    };
    // States are numbered by their place in this list, counted from 1. Each accepts a single
    // input: delay leads from 1 to 2 and restore from 2 to 1.
    auto states = Table::list({
        Table::of({{"onEnter", action(&TimedButton::enterEnabled)},
                   {"transitionTable", Table::of({{kInputDelay, 2}})}}),
        Table::of({{"onEnter", action(&TimedButton::enterCoolingDown)},
                   {"transitionTable", Table::of({{kInputRestore, 1}})}}),
    });
    return Table::of({{"initialState", 1}, {"states", states}});
}

TimedButton::TimedButton(Private, Parts parts)
    : button_(std::move(parts.button)),
      fillGroup_(std::move(parts.fillGroup)),
      fillImage_(std::move(parts.fillImage)),
      travel_(parts.travel),
      delayTime_(parts.delayTime),
      tweens_(std::move(parts.tweens)) {}

std::shared_ptr<TimedButton> TimedButton::create(Parts parts) {
    // Copied out first, because parts is moved from on the next line.
    const auto definition = parts.machineDefinition;
    auto button = std::make_shared<TimedButton>(Private{}, std::move(parts));
    button->insert(button->button_);
    // Inserted after the button, so the fill lies above it.
    button->insert(button->fillGroup_);
    auto owner = std::make_shared<MachineOwner>();
    owner->button = button;
    // The owner must be in the record before resetState below: entering the first state looks the
    // button up there, and without it the initial look would not be set.
    button->machine_->set("owner", Value(owner));
    GVStateMachine::addStateMachine(button->machine_, definition);
    button->resetState();
    return button;
}

void TimedButton::input(const char* name) {
    GVStateMachine::transitionWithInput(machine_, name);
}

void TimedButton::delay() {
    input(kInputDelay);
}

void TimedButton::restore() {
    input(kInputRestore);
}

void TimedButton::resetState() {
    GVStateMachine::resetState(machine_);
}

// Reached on creation, by restore, by resetState and when the fill arrives, so it must also work
// when no tween was ever started.
void TimedButton::enterEnabled() {
    // However the cool-down ended, its fill tween goes with it: left running, its end would cut
    // the next cool-down short.
    if (fillTween_) transitions_->cancelTransition(Value(*fillTween_));
    fillTween_.reset();
    button_->setState(1);
    fillGroup_->setVisible(false);
}

void TimedButton::enterCoolingDown() {
    button_->setState(2);
    fillGroup_->setVisible(true);
    // The tween's listener is kept while the tween runs on the button's own controls, so a strong
    // pointer would let the button keep itself alive.
    const std::weak_ptr<TimedButton> weak =
        std::static_pointer_cast<TimedButton>(shared_from_this());
    makeDelayAnimation([weak] {
        if (const auto self = weak.lock()) self->restore();
    });
}

void TimedButton::makeDelayAnimation(std::function<void()> onComplete) {
    // The image still stands where the last cool-down left it, so without this a second fill would
    // have no distance to cover.
    fillImage_->setPosition(travel_.initialX, travel_.initialY);
    TweenParams params;
    params.x = travel_.finalX;
    params.y = travel_.finalY;
    params.time = delayTime_;
    params.onComplete = std::move(onComplete);
    // The handle is kept so that enterEnabled can cancel the tween when the cool-down is ended
    // early.
    fillTween_ = transitions_->startTransition(tweens_->to(fillImage_, params));
}

Value TimedButton::get(std::string_view name) const {
    if (name == "state") return state();
    if (name == "delayTime") return delayTime_;
    if (name == "initialX") return travel_.initialX;
    if (name == "initialY") return travel_.initialY;
    if (name == "finalX") return travel_.finalX;
    if (name == "finalY") return travel_.finalY;
    if (name == "button") return Value(button_);
    if (name == "fillGroup") return Value(fillGroup_);
    return Group::get(name);
}

}  // namespace gv
