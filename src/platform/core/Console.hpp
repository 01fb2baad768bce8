#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The one console sink every print goes through. Tests replace it to capture what is printed.
using ConsoleSink = std::function<void(std::string_view line)>;

void print(std::string_view line);

// Installs a sink and returns the previous one; an empty sink restores standard output.
ConsoleSink setConsoleSink(ConsoleSink sink);

}  // namespace platform
