#pragma once

#include <memory>

#include "platform/display/Group.hpp"

namespace gv {

// A display group whose own position never changes: writing its x or y, by any road (property,
// tween, move-by, setters), shifts its children by the change instead, each about its centre.
// Reading x or y gives the value written last (0 before the first write). A child inserted
// after a write is shifted only by later changes. Made by GVPhysicsGroup.
class PhysicsGroup : public platform::Group {
public:
    static constexpr const char* kKeyPrefix = "__gvphysicsgroup_";

    static std::shared_ptr<PhysicsGroup> create();

    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double x) override { setPosition(x, y_); }
    void setY(double y) override { setPosition(x_, y); }
    void setPosition(double x, double y) override;

    // The written values, also under "__gvphysicsgroup_x" and "__gvphysicsgroup_y".
    gv::Value get(std::string_view name) const override;

private:
    PhysicsGroup() = default;

    double x_ = 0, y_ = 0;
};

using PhysicsGroupPtr = std::shared_ptr<PhysicsGroup>;

}  // namespace gv
