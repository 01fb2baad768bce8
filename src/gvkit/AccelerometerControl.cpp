/*
 * Turns tilt readings into a point inside a rectangle and dispatches it as an event of its own.
 * Creation picks the axes, centres the point and settles the offsets, but readings arrive only
 * after activate has registered the two listeners. Each reading is then mapped by
 * getGravityForEvent, which also stores the raw values that a later calibrate negates into
 * offsets. An orientation event only swaps axes and signs, so it takes effect from the next
 * reading on.
 */
#include "gvkit/AccelerometerControl.hpp"

#include <algorithm>

#include "gvkit/EventCopy.hpp"
#include "platform/core/Errors.hpp"
#include "platform/input/Accelerometer.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// One way of holding the device: which device axis feeds each screen axis, and the sign both
// mapped values take. The two rows of a pair share their axes and differ only in sign, because
// turning the device half round reverses both directions.
struct OrientationRow {
    const char* orientation;
    const char* horizontalAxis;
    const char* verticalAxis;
    double xOrientation;
    double yOrientation;
};
constexpr OrientationRow kOrientationTable[] = {
    {"portrait", "x", "y", 1, 1},
    {"portraitUpsideDown", "x", "y", -1, -1},
    {"landscapeLeft", "y", "x", 1, 1},
    {"landscapeRight", "y", "x", -1, -1},
};

// Clamped into [low, high]; the low edge wins for a rectangle given upside down.
double clampInto(double value, double low, double high) {
    return std::max(low, std::min(value, high));
}

// List positions run from 1. A null list gives an empty result, which the constructor then
// rejects.
std::vector<std::string> orientationList(const TablePtr& list) {
    std::vector<std::string> names;
    if (!list) return names;
    for (std::size_t i = 1; i <= list->length(); ++i) {
        if (const auto name = list->at(i).toString()) names.push_back(*name);
    }
    return names;
}

platform::Accelerometer& accelerometer() {
    return platform::Runtime::current().service<platform::Accelerometer>();
}

}  // namespace

std::shared_ptr<AccelerometerControl> AccelerometerControl::create(const TablePtr& options) {
    auto control = std::make_shared<AccelerometerControl>(Private{}, options);
    // The control owns its listeners, so they hold it weakly; a shared pointer here would form a
    // cycle and the destructor would never run.
    const std::weak_ptr<AccelerometerControl> weak = control;
    control->accelerateListener_ = makeProcedure([weak](const Args& args) {
        const auto self = weak.lock();
        // Locking keeps the control alive until the handler returns, even if a listener of the
        // announced event drops the last other reference.
        if (const auto event = arg(args, 0).toTable(); self && event) self->onAccelerate(event);
    });
    control->orientationListener_ = makeProcedure([weak](const Args& args) {
        const auto self = weak.lock();
        if (const auto event = arg(args, 0).toTable(); self && event) {
            self->onChangeOrientation(event);
        }
    });

    const auto& present = accelerometer().orientation();
    const auto& supported = control->supported_;
    const bool presentSupported =
        std::find(supported.begin(), supported.end(), present) != supported.end();
    // front() needs a non-empty list, which the constructor has already checked for.
    control->setOrientation(presentSupported ? present : supported.front());
    control->initialize();
    // No reading has been stored at this point, so the offsets given in the options survive.
    // Calling calibrate here instead would reset all four to zero.
    control->calibrateKeepingUnreadOffsets();
    // The rate belongs to the platform's accelerometer, not to this control, so the control
    // created last decides it.
    accelerometer().setRate(options->numberOr("frequency", platform::Accelerometer::kDefaultRate));
    return control;
}

AccelerometerControl::AccelerometerControl(Private, const TablePtr& options)
    : xMin_(options->numberOr("xMin", 0)),
      xMax_(options->numberOr("xMax", 0)),
      yMin_(options->numberOr("yMin", 0)),
      yMax_(options->numberOr("yMax", 0)),
      xAcceleration_(options->numberOr("xAcceleration", 1)),
      yAcceleration_(options->numberOr("yAcceleration", 1)),
      xGravityOffset_(options->numberOr("xGravityOffset", 0)),
      yGravityOffset_(options->numberOr("yGravityOffset", 0)),
      xInstantOffset_(options->numberOr("xInstantOffset", 0)),
      yInstantOffset_(options->numberOr("yInstantOffset", 0)),
      supported_(orientationList(options->table("suportedOrientations"))) {
    checkMessage(!supported_.empty(),
                 "ERROR : GameControl : addAccelerometerControl - Suported orientations is empty!");
}

AccelerometerControl::~AccelerometerControl() {
    // deactivate asks for the current runtime, so it is skipped when the control outlives it.
    if (platform::Runtime::currentOrNull()) deactivate();
}

// Only the point moves; offsets, totals and the last mapped values stay. With xMin 0 and xMax 480,
// x becomes 240.
void AccelerometerControl::initialize() {
    x_ = (xMax_ + xMin_) / 2;
    y_ = (yMax_ + yMin_) / 2;
}

// Uses the raw readings, not the mapped ones, because the offset is added before sign and
// acceleration apply: a raw 0.3 gives the offset -0.3, and the same tilt then sums to 0.
void AccelerometerControl::calibrate() {
    xGravityOffset_ = -rawXGravity_.value_or(0);
    yGravityOffset_ = -rawYGravity_.value_or(0);
    xInstantOffset_ = -rawXInstant_.value_or(0);
    yInstantOffset_ = -rawYInstant_.value_or(0);
}

void AccelerometerControl::calibrateKeepingUnreadOffsets() {
    if (rawXGravity_) xGravityOffset_ = -*rawXGravity_;
    if (rawYGravity_) yGravityOffset_ = -*rawYGravity_;
    if (rawXInstant_) xInstantOffset_ = -*rawXInstant_;
    if (rawYInstant_) yInstantOffset_ = -*rawYInstant_;
}

void AccelerometerControl::activate() {
    auto& events = platform::Runtime::current().events();
    // Registration and removal both pass the stored functions, so that removal names the very ones
    // that were added.
    events.addEventListener("accelerometer", Value(accelerateListener_));
    events.addEventListener("orientation", Value(orientationListener_));
}

void AccelerometerControl::deactivate() {
    auto& events = platform::Runtime::current().events();
    events.removeEventListener("accelerometer", Value(accelerateListener_));
    events.removeEventListener("orientation", Value(orientationListener_));
}

void AccelerometerControl::setOrientation(const std::string& orientation) {
    if (std::find(supported_.begin(), supported_.end(), orientation) == supported_.end()) return;
    for (const auto& row : kOrientationTable) {
        if (orientation != row.orientation) continue;
        horizontalAxis_ = row.horizontalAxis;
        verticalAxis_ = row.verticalAxis;
        xOrientation_ = row.xOrientation;
        yOrientation_ = row.yOrientation;
        return;
    }
}

// Besides returning the mapped values, this stores the raw readings for calibrate. Field names are
// the axis plus the kind: in landscapeLeft the horizontal value comes from "yGravity" and the
// vertical one from "xGravity". A missing field reads as 0 and still counts as a reading.
AccelerometerControl::Mapped AccelerometerControl::getGravityForEvent(const TablePtr& event) {
    const auto reading = [&](const std::string& axis, const char* kind) {
        return event->numberOr(axis + kind, 0);
    };
    const std::string vertical = verticalAxis_ == "x" ? "x" : "y";
    const std::string horizontal = horizontalAxis_ == "y" ? "y" : "x";
    rawXGravity_ = reading(horizontal, "Gravity");
    rawYGravity_ = reading(vertical, "Gravity");
    rawXInstant_ = reading(horizontal, "Instant");
    rawYInstant_ = reading(vertical, "Instant");
    // The vertical acceleration is negated: in portrait, with acceleration 1 and no offset, a raw
    // y of 0.25 maps to -0.25 and moves the point a quarter of the height towards yMin.
    return Mapped{
        xOrientation_ * xAcceleration_ * (*rawXGravity_ + xGravityOffset_),
        yOrientation_ * -yAcceleration_ * (*rawYGravity_ + yGravityOffset_),
        xOrientation_ * xAcceleration_ * (*rawXInstant_ + xInstantOffset_),
        yOrientation_ * -yAcceleration_ * (*rawYInstant_ + yInstantOffset_),
    };
}

void AccelerometerControl::onAccelerate(const TablePtr& event) {
    mapped_ = getGravityForEvent(event);
    // The totals add up the instant values, not the gravity ones, and neither initialize nor
    // calibrate restarts them.
    xGravityTotal_ = xGravityTotal_.value_or(0) + mapped_.xInstant;
    yGravityTotal_ = yGravityTotal_.value_or(0) + mapped_.yInstant;
    // Between 0 and 480, a mapped gravity of 0.25 gives 240 + 120 = 360, while 0.75 gives 600 and
    // is clamped to 480.
    x_ = clampInto((xMax_ + xMin_) / 2 + mapped_.xGravity * (xMax_ - xMin_), xMin_, xMax_);
    y_ = clampInto((yMax_ + yMin_) / 2 + mapped_.yGravity * (yMax_ - yMin_), yMin_, yMax_);

    // The copy's xGravity and similar fields are overwritten below, so listeners to this event get
    // mapped numbers where the platform's record has raw ones.
    auto announced = copyEvent(event);
    announced->set("name", kEventName);
    announced->set("x", *x_);
    announced->set("y", *y_);
    announced->set("xGravity", mapped_.xGravity);
    announced->set("yGravity", mapped_.yGravity);
    announced->set("xInstant", mapped_.xInstant);
    announced->set("yInstant", mapped_.yInstant);
    announced->set("xGravityTotal", *xGravityTotal_);
    announced->set("yGravityTotal", *yGravityTotal_);
    platform::Runtime::current().events().dispatchEvent(announced);
}

void AccelerometerControl::onChangeOrientation(const TablePtr& event) {
    // A record without a type, or with an unsupported one, leaves the axes as they were.
    if (const auto type = event->string("type")) setOrientation(*type);
}

}  // namespace gv
