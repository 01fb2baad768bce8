#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace gv {

// A programming error of a caller. what() is the exact text of the message.
class AssertionError : public std::runtime_error {
public:
    explicit AssertionError(const std::string& message) : std::runtime_error(message) {}
};

// "ERROR : Module : operation - what"
std::string errorText(std::string_view module, std::string_view operation, std::string_view what);
// "WARNING : Module : operation - what"
std::string warningText(std::string_view module, std::string_view operation, std::string_view what);

// Throws AssertionError with the error text when the condition fails.
void check(bool condition, std::string_view module, std::string_view operation,
           std::string_view what);
// Throws AssertionError with exactly this message when the condition fails.
void checkMessage(bool condition, const std::string& message);
[[noreturn]] void fail(std::string_view module, std::string_view operation, std::string_view what);

// Prints the warning text on the console and goes on.
void warn(std::string_view module, std::string_view operation, std::string_view what);

}  // namespace gv
