#pragma once

#include <limits>

#include "platform/core/Table.hpp"

namespace gv {

// The curve of the steps between the experience thresholds of consecutive levels: a table
// {type, params = {base, ceiling, progressionTable}} as a player-level manager takes it.
class ExperienceCurve {
public:
    static constexpr const char* kGeometricProgression = "kGeometricProgression";
    static constexpr const char* kLinearProgression = "kLinearProgression";
    static constexpr const char* kConstantProgression = "kConstantProgression";
    static constexpr const char* kTabledProgression = "kTabledProgression";

    // Reads the curve; asserts, naming the field, on a type it does not know or a parameter of
    // the wrong kind. `module` and `operation` name the caller in the message.
    static ExperienceCurve from(const Value& progression, const char* module,
                                const char* operation);

    // The step from level - 1 to `level`, given the step before it: geometric, the smaller of
    // the ceiling and lastStep x base; linear, the smaller of the ceiling and lastStep + base;
    // constant, base; tabled, the table's entry for the level, else lastStep.
    double step(double level, double lastStep) const;

private:
    enum class Type { Geometric, Linear, Constant, Tabled };

    Type type_ = Type::Geometric;
    double base_ = 0;
    double ceiling_ = std::numeric_limits<double>::infinity();
    TablePtr table_;
};

}  // namespace gv
