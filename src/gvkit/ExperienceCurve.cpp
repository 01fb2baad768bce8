/*
 * Turns a progression table into a small typed object once, then computes level steps from it
 * without consulting the settings' type again. Validation happens in from, so step can work on
 * plain numbers. The caller carries the running state: each result of step is meant to be passed
 * back as lastStep for the next level.
 */
#include "gvkit/ExperienceCurve.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Errors.hpp"

namespace gv {

namespace {

double numberField(const TablePtr& params, const char* name, const char* module,
                   const char* operation) {
    // Missing params give nil, so they fail the same number check as a missing field.
    const Value value = params ? params->get(name) : Value();
    check(value.isNumber(), module, operation,
          std::string("number expected on experienceProgression.params.") + name + " (got " +
              value.kindName() + ")");
    return value.asNumber();
}

}  // namespace

ExperienceCurve ExperienceCurve::from(const Value& progression, const char* module,
                                      const char* operation) {
    const auto table = progression.toTable();
    check(table != nullptr, module, operation,
          std::string("table expected on experienceProgression (got ") + progression.kindName() +
              ")");
    const Value type = table->get("type");
    const Value paramsValue = table->get("params");
    check(paramsValue.isNil() || paramsValue.isTable(), module, operation,
          std::string("table expected on experienceProgression.params (got ") +
              paramsValue.kindName() + ")");
    const auto params = paramsValue.toTable();

    ExperienceCurve curve;
    // Handled apart because this type needs no base. A missing progressionTable is accepted, and
    // step then returns lastStep for every level.
    if (type == Value(kTabledProgression)) {
        curve.type_ = Type::Tabled;
        const Value entries = params ? params->get("progressionTable") : Value();
        check(entries.isNil() || entries.isTable(), module, operation,
              std::string("table expected on experienceProgression.params.progressionTable (got ") +
                  entries.kindName() + ")");
        curve.table_ = entries.toTable();
        return curve;
    }
    if (type == Value(kGeometricProgression)) {
        curve.type_ = Type::Geometric;
    } else if (type == Value(kLinearProgression)) {
        curve.type_ = Type::Linear;
    } else if (type == Value(kConstantProgression)) {
        curve.type_ = Type::Constant;
    } else {
        fail(module, operation,
             "experienceProgression.type " + type.describe() + " is not a known progression");
    }
    curve.base_ = numberField(params, "base", module, operation);
    // A constant curve ignores any ceiling given. For the others, leaving it out keeps the
    // infinite default, which never limits a step.
    if (curve.type_ != Type::Constant && params && params->has("ceiling")) {
        curve.ceiling_ = numberField(params, "ceiling", module, operation);
    }
    return curve;
}

// With a geometric base of 1.5 and a ceiling of 200, a last step of 100 gives 150, and the next
// gives 200 because 225 is over the ceiling. A linear base of 50 turns 100 into 150.
double ExperienceCurve::step(double level, double lastStep) const {
    switch (type_) {
        case Type::Geometric:
            return std::min(ceiling_, lastStep * base_);
        case Type::Linear:
            return std::min(ceiling_, lastStep + base_);
        case Type::Constant:
            return base_;
        case Type::Tabled:
            return table_ ? table_->numberOr(level, lastStep) : lastStep;
    }
    return lastStep;
}

}  // namespace gv
