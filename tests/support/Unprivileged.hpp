#pragma once

#include <sys/types.h>
#include <functional>

namespace testing_support {

// The user and group "nobody": tests that need a file its permissions keep closed run their
// reader as this user when they run as root, who reads everything.
inline constexpr uid_t kNobody = 65534;

// Runs `body` in a forked child that holds only the rights of "nobody" when the tests run as
// root (else the child keeps this process's user), and returns its result (0..255); -1 when the
// child could not be made or died.
int runUnprivileged(const std::function<int()>& body);

}  // namespace testing_support
