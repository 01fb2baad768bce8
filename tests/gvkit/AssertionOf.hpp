#pragma once

#include <functional>
#include <string>

#include "platform/core/Errors.hpp"

namespace testing_support {

// The message of the assertion the action raises, or "(no assertion)" when it raises none, so a
// test can compare the exact text with EXPECT_EQ.
inline std::string assertionOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const gv::AssertionError& e) {
        return e.what();
    }
    return "(no assertion)";
}

}  // namespace testing_support
