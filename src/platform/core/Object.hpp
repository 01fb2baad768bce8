#pragma once

#include <memory>

namespace gv {

// Base of every platform, library and game object that can be stored in a Value.
// Values hold objects by shared_ptr and compare them by identity.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace gv
