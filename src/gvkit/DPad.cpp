/*
 * Builds a four-way pad out of button images and turns touches on it into "dPad" events dispatched
 * through the runtime. A touch goes from onButtonTouch to buttonAt, which finds the button by
 * geometry, and then to pressButton, which swaps the shown images and restarts the hold timers.
 * Touch handling, timers and events share pressedButton_, the id of the current button. Since
 * announce reads that field when it is called, "released" has to go out before the field changes
 * and "pressed" after it.
 */
#include "gvkit/DPad.hpp"

#include "gvkit/GVMath.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// The option of each button under `buttons`, in the order of DPad::kDirections.
constexpr std::array<const char*, 4> kButtonOptions{"left", "up", "right", "down"};

std::optional<double> optionalNumber(const TablePtr& options, const char* key) {
    return options->number(key);
}

}  // namespace

// Building is kept out of the constructor because build calls shared_from_this, which works only
// once a shared_ptr owns the pad.
std::shared_ptr<DPad> DPad::create(const TablePtr& options, GVUtil& util, GVStyle& style,
                                   std::shared_ptr<GVTimer> timers) {
    auto pad = std::shared_ptr<DPad>(new DPad(std::move(timers)));
    platform::display::stageGroup()->insert(pad);
    pad->build(options, util, style);
    return pad;
}

DPad::~DPad() {
    timerControls_.stopAllTimers();
}

void DPad::build(const TablePtr& options, GVUtil& util, GVStyle& style) {
    holdDelayTime_ = optionalNumber(options, "holdDelayTime");
    holdRefreshTime_ = optionalNumber(options, "holdRefreshTime");

    // The decorative centre image, below the buttons.
    const auto buttonOptions = options->table("buttons");
    // Without a "buttons" table the value stays nil and no image is made.
    if (const Value center = buttonOptions ? buttonOptions->get("center") : Value();
        !center.isNil()) {
        if (auto image = style.newImage(center)) insert(image);
    }

    // The buttons left, up, right and down, each unless given as false.
    for (std::size_t i = 0; i < kButtonOptions.size(); ++i) {
        // Slot i is filled from kButtonOptions[i] but looked up through kDirections[i], so both
        // arrays must keep the same order. A skipped direction leaves its slot null, which is why
        // the loops over buttons_ test each entry.
        const auto spec = buttonOptions ? buttonOptions->table(kButtonOptions[i]) : nullptr;
        if (!spec) continue;
        buttons_[i] = makeButton(spec, util);
        insert(buttons_[i]);
    }

    setPosition(options->numberOr("x", 0), options->numberOr("y", 0));
    if (const auto anchor =
            platform::referencePointNamed(options->stringOr("referencePoint", ""))) {
        setReferencePoint(*anchor);
    }

    // The touch area: the pad and its padding on every side, all but invisible.
    const double padding = options->numberOr("padding", 0);
    // The size is read before the rectangle joins the group, so it covers only the image and
    // buttons. With a width of 100 and a padding of 10, w is 120 and the rectangle starts at x =
    // -60.
    const double w = width() + 2 * padding;
    const double h = height() + 2 * padding;
    const auto self = std::static_pointer_cast<Group>(shared_from_this());
    touchArea_ = platform::display::newRect(self, -w / 2, -h / 2, w, h);
    touchArea_->setAlpha(0.01);

    // The pad keeps this listener, so a strong pointer captured here would form a cycle and the
    // destructor would never run.
    const std::weak_ptr<DPad> weak = std::static_pointer_cast<DPad>(shared_from_this());
    addEventListener("touch", Value(makeFunction([weak](const Args& args) {
                         const auto pad = weak.lock();
                         const auto event = arg(args, 0).toTable();
                         return Value(pad && event && pad->onButtonTouch(event));
                     })));
}

DPadButtonPtr DPad::makeButton(const TablePtr& spec, GVUtil& util) {
    // Both images of the button are cut from this one sheet; a frame that yields no image fails
    // the check below, naming the frame and its option.
    const auto sheet = util.newImageSheet(spec->get("imageSheet"), spec->get("sheetInfo"));
    auto image = [&](const char* frameKey) {
        const Value frame = spec->get(frameKey);
        auto made = GVUtil::imageFromImageSheet(Value(sheet.first), Value(sheet.second), frame);
        check(made != nullptr, "GVDPad", "new",
              std::string("no frame ") + GVUtil::injectiveToString(frame) + " for " + frameKey);
        return made;
    };
    auto button =
        DPadButton::create(image("defaultImageName"), image("overImageName"), spec->get("id"));
    if (const auto anchor = platform::referencePointNamed(spec->stringOr("referencePoint", ""))) {
        button->setReferencePoint(*anchor);
    }
    button->setPosition(spec->numberOr("xButtonOffset", 0), spec->numberOr("yButtonOffset", 0));
    return button;
}

DPadButtonPtr DPad::button(const std::string& direction) const {
    for (std::size_t i = 0; i < kDirections.size(); ++i) {
        if (direction == kDirections[i]) return buttons_[i];
    }
    return nullptr;
}

// Works in the pad's own coordinates, with the centre at 0,0. The diagonals follow the pad's
// proportions: with half sizes 100 and 50, the point (60, -40) is in the upper triangle, because
// 40/50 exceeds 60/100. The result is null outside all four triangles, and also inside one whose
// direction has no button.
DPadButtonPtr DPad::buttonAt(double x, double y) const {
    const auto local = contentToLocal(platform::Point{x, y});
    if (!local) return nullptr;
    const double w = width() / 2;
    const double h = height() / 2;
    const Vector2 apex{0, 0}, topLeft{-w, -h}, topRight{w, -h}, bottomRight{w, h},
        bottomLeft{-w, h};
    struct Zone {
        const char* direction;
        Vector2 b, c;
    };
    // In this order: a point on a shared diagonal goes to the earlier zone.
    const Zone zones[] = {
        {"kDPadUp", topLeft, topRight},
        {"kDPadRight", topRight, bottomRight},
        {"kDPadDown", bottomLeft, bottomRight},
        {"kDPadLeft", topLeft, bottomLeft},
    };
    const Vector2 p{local->x, local->y};
    for (const auto& zone : zones) {
        if (GVMath::pPointInTriangle(p, apex, zone.b, zone.c)) return button(zone.direction);
    }
    return nullptr;
}

void DPad::pressButton(const DPadButtonPtr& button, const Value&) {
    // This clears pressedButton_ and stops both timers, so it must come before the new id is
    // stored and the delay started.
    releaseAllButtons();
    if (button) {
        button->setPressed(true);
        // The id stands for the button from here on. A nil id would read as no button pressed, and
        // two buttons sharing an id would count as the same one when a finger slides between them.
        pressedButton_ = button->id();
        resetHoldDelay();
    } else {
        pressedButton_ = Value();
        stopHoldDelay();
    }
}

void DPad::releaseAllButtons() {
    pressedButton_ = Value();
    for (const auto& button : buttons_) {
        if (button) button->setPressed(false);
    }
    stopHoldDelay();
    stopHoldRefresh();
}

// Translates the touch phases into presses and announcements. Sliding from left to up sends
// "released" with the left id, then "pressed" with the up id.
bool DPad::onButtonTouch(const TablePtr& event) {
    const std::string phase = event->stringOr("phase", "");
    const auto under = buttonAt(event->numberOr("x", 0), event->numberOr("y", 0));
    const Value self(shared_from_this());
    if (phase == "began") {
        if (const auto id = event->number("id")) {
            platform::display::stage().touches().setFocus(sharedFromThis(), static_cast<int>(*id));
        }
        pressButton(under);
        // Sent even when the touch hit no button, in which case the event's button is nil; the
        // "moved" branch checks for that first.
        announce("pressed", self);
    } else if (phase == "moved") {
        // Staying on the same button leaves the hold timers alone, so small finger movements don't
        // interrupt the repeats.
        if (under && !pressedButton_.isNil() && under->id() == pressedButton_) {
            announce("moved", self);
        } else {
            if (!pressedButton_.isNil()) announce("released", self);
            pressButton(under);
            if (!pressedButton_.isNil()) announce("pressed", self);
        }
    } else if (phase == "ended" || phase == "cancelled") {
        // Announced first, because pressButton(nullptr) wipes the id that the event carries.
        if (!pressedButton_.isNil()) announce("released", self);
        pressButton(nullptr);
    }
    return true;
}

void DPad::announce(const char* phase, const Value& target) {
    auto event = makeEvent("dPad");
    event->set("phase", phase);
    event->set("target", target);
    event->set("button", pressedButton_);
    platform::Runtime::current().events().dispatchEvent(event);
}

// Wraps an operation for a timer. The weak pointer keeps a pending timer from prolonging the pad's
// life, and a removed pad is wound up here in place of running the operation.
FunctionPtr DPad::calling(void (DPad::*operation)()) {
    const std::weak_ptr<DPad> weak = std::static_pointer_cast<DPad>(shared_from_this());
    return makeProcedure([weak, operation](const Args&) {
        const auto pad = weak.lock();
        if (!pad || pad->releaseIfRemoved()) return;
        (pad.get()->*operation)();
    });
}

bool DPad::releaseIfRemoved() {
    if (!isRemoved()) return false;
    // Must precede releaseAllButtons, which clears the id. Once it is cleared, a second call
    // announces nothing.
    if (!pressedButton_.isNil()) announce("released", Value(shared_from_this()));
    releaseAllButtons();
    timerControls_.stopAllTimers();
    return true;
}

// Starts the one-shot wait before repeats; without a delay time the button never repeats. With a
// delay of 500 and a refresh of 100, the first repeat comes about 600 ms after the press, since
// the refresh timer starts only when the delay ends.
void DPad::startHoldDelay() {
    if (!holdDelayTime_) return;
    timerControls_.startTimer(kHoldDelayTimerID, *holdDelayTime_,
                              Value(calling(&DPad::startHoldRefresh)), 1);
}

void DPad::stopHoldDelay() {
    timerControls_.stopTimer(kHoldDelayTimerID);
}

void DPad::resetHoldDelay() {
    stopHoldDelay();
    startHoldDelay();
}

// Runs when the hold delay is over. The count of 0 lets the timer repeat until releaseAllButtons
// or stopAllTimers ends it.
void DPad::startHoldRefresh() {
    if (!holdRefreshTime_) return;
    timerControls_.startTimer(kHoldRefreshTimerID, *holdRefreshTime_,
                              Value(calling(&DPad::refresh)), 0);
}

void DPad::stopHoldRefresh() {
    timerControls_.stopTimer(kHoldRefreshTimerID);
}

// If no button matches the stored id, the event still goes out, with a nil target.
void DPad::refresh() {
    // The pressed button, found by its id (ids are the directions' constants unless given).
    Value target;
    for (const auto& button : buttons_) {
        if (button && !pressedButton_.isNil() && button->id() == pressedButton_) {
            target = Value(button);
            break;
        }
    }
    announce("pressed", target);
}

Value DPad::get(std::string_view name) const {
    if (name == "pressedButton") return pressedButton_;
    if (name == "holdDelayTime") return holdDelayTime_ ? Value(*holdDelayTime_) : Value();
    if (name == "holdRefreshTime") return holdRefreshTime_ ? Value(*holdRefreshTime_) : Value();
    if (name == "holdDelayTimerID") return kHoldDelayTimerID;
    if (name == "holdRefreshTimerID") return kHoldRefreshTimerID;
    if (name == "buttons") {
        // A new table for each read, keyed by the direction constants, so changing it does not
        // alter the pad. Absent buttons have no key.
        auto buttons = Table::make();
        for (std::size_t i = 0; i < kDirections.size(); ++i) {
            if (buttons_[i]) buttons->set(kDirections[i], Value(buttons_[i]));
        }
        return buttons;
    }
    return Group::get(name);
}

}  // namespace gv
