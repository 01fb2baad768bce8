#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/GameControl.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// A control that maps the device's tilt into a rectangle of the screen, whatever way the device is
// held among the orientations it supports. Each reading is announced as a copy of the platform's
// accelerometer record named "accelerometerControl", with x, y (the point), xGravity, yGravity,
// xInstant, yInstant (the mapped values) and the totals xGravityTotal, yGravityTotal; the
// platform's record is left as it was for its other listeners.
//
// Mapping: the device axis that feeds the screen's horizontal (`horizontalAxis`) and vertical
// (`verticalAxis`) come from the orientation; gx = xOrientation * xAcceleration * (horizontal
// gravity + xGravityOffset), gy = yOrientation * -yAcceleration * (vertical gravity +
// yGravityOffset), and the instant values likewise with their own offsets. The point is the
// rectangle's centre plus gx (gy) times its width (height), clamped: ±0.5 reaches an edge.
class AccelerometerControl : public GameControl {
    struct Private {};

public:
    static constexpr const char* kEventName = "accelerometerControl";

    struct Mapped {
        double xGravity = 0;
        double yGravity = 0;
        double xInstant = 0;
        double yInstant = 0;
    };

    // From options already completed with GVAccelerometerControl's defaults. Takes the device's
    // orientation when supported (else the first supported one), initialises, calibrates and sets
    // the platform's accelerometer rate to `frequency`. An empty orientation list stops with
    // "ERROR : GameControl : addAccelerometerControl - Suported orientations is empty!".
    static std::shared_ptr<AccelerometerControl> create(const TablePtr& options);
    AccelerometerControl(Private, const TablePtr& options);
    ~AccelerometerControl() override;

    // Puts the point at the rectangle's centre.
    void initialize() override;
    // Each offset becomes the negated last raw reading of its kind (0 before any reading), so
    // that the present tilt maps to the centre.
    void calibrate() override;
    // Listens to the platform's accelerometer readings and orientation changes.
    void activate() override;
    void deactivate() override;

    // An orientation outside the supported ones is ignored; a supported one takes its row of the
    // orientation table (one outside the table changes nothing).
    void setOrientation(const std::string& orientation);
    Mapped getGravityForEvent(const TablePtr& event);
    void onAccelerate(const TablePtr& event);
    void onChangeOrientation(const TablePtr& event);

    double xMin() const { return xMin_; }
    double xMax() const { return xMax_; }
    double yMin() const { return yMin_; }
    double yMax() const { return yMax_; }
    double xAcceleration() const { return xAcceleration_; }
    double yAcceleration() const { return yAcceleration_; }
    double xGravityOffset() const { return xGravityOffset_; }
    double yGravityOffset() const { return yGravityOffset_; }
    double xInstantOffset() const { return xInstantOffset_; }
    double yInstantOffset() const { return yInstantOffset_; }
    const std::vector<std::string>& suportedOrientations() const { return supported_; }
    // The last mapped values (0 until the first reading) and their totals (unset until then).
    const Mapped& mapped() const { return mapped_; }
    std::optional<double> xGravityTotal() const { return xGravityTotal_; }
    std::optional<double> yGravityTotal() const { return yGravityTotal_; }
    // "x" or "y": the device axis that feeds the screen's horizontal, and its vertical.
    const std::string& horizontalAxis() const { return horizontalAxis_; }
    const std::string& verticalAxis() const { return verticalAxis_; }
    double xOrientation() const { return xOrientation_; }
    double yOrientation() const { return yOrientation_; }
    // The last raw readings, already assigned to the screen's axes; unset until the first.
    std::optional<double> accelerometerXGravity() const { return rawXGravity_; }
    std::optional<double> accelerometerYGravity() const { return rawYGravity_; }
    std::optional<double> accelerometerXInstant() const { return rawXInstant_; }
    std::optional<double> accelerometerYInstant() const { return rawYInstant_; }

private:
    // calibrate, but an offset whose reading has not arrived yet keeps its value.
    void calibrateKeepingUnreadOffsets();

    double xMin_, xMax_, yMin_, yMax_;
    double xAcceleration_, yAcceleration_;
    double xGravityOffset_, yGravityOffset_, xInstantOffset_, yInstantOffset_;
    std::vector<std::string> supported_;
    Mapped mapped_;
    std::optional<double> xGravityTotal_, yGravityTotal_;
    std::string horizontalAxis_ = "x";
    std::string verticalAxis_ = "y";
    double xOrientation_ = 1;
    double yOrientation_ = 1;
    std::optional<double> rawXGravity_, rawYGravity_, rawXInstant_, rawYInstant_;
    FunctionPtr accelerateListener_;
    FunctionPtr orientationListener_;
};

using AccelerometerControlPtr = std::shared_ptr<AccelerometerControl>;

}  // namespace gv
