/*
 * Turns a position write into an equal shift of every child and keeps the written values in x_ and
 * y_, from which the next change is measured.
 */
#include "gvkit/PhysicsGroup.hpp"

#include <string>

namespace gv {

std::shared_ptr<PhysicsGroup> PhysicsGroup::create() {
    return std::shared_ptr<PhysicsGroup>(new PhysicsGroup());
}

void PhysicsGroup::setPosition(double x, double y) {
    // From x_ = 10, writing 25 shifts by 15; writing 25 again shifts by 0.
    const double dx = x - x_, dy = y - y_;
    x_ = x;
    y_ = y;
    for (const auto& child : children()) {
        child->setReferencePoint(platform::ReferencePoint::Center);
        child->setPosition(child->x() + dx, child->y() + dy);
    }
}

gv::Value PhysicsGroup::get(std::string_view name) const {
    if (name.starts_with(kKeyPrefix)) {
        const auto property = name.substr(std::string_view(kKeyPrefix).size());
        if (property == "x") return x_;
        if (property == "y") return y_;
    }
    return Group::get(name);
}

}  // namespace gv
