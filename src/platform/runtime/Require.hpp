#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Runtime.hpp"

namespace platform {

// The global module loader of the running application (the library's resolver once installed).
inline gv::Value require(const std::string& name) {
    return Runtime::current().modules().require(name);
}

// The module `name` as a C++ object of type T; empty when it did not load or is of another type.
template <class T>
std::shared_ptr<T> requireAs(const std::string& name) {
    return require(name).template toObject<T>();
}

}  // namespace platform
