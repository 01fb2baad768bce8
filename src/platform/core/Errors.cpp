/*
 * Builds one-line messages from a module, an operation and a reason, then either throws them as
 * AssertionError or prints them as warnings. Warnings go through the console sink, so a replaced
 * sink receives them too.
 */
#include "platform/core/Errors.hpp"

#include "platform/core/Console.hpp"

namespace gv {

namespace {
// For example "ERROR", "Sound", "play" and "no file" give "ERROR : Sound : play - no file".
std::string composeText(std::string_view level, std::string_view module, std::string_view operation,
                        std::string_view what) {
    std::string text(level);
    text.append(" : ").append(module).append(" : ").append(operation).append(" - ").append(what);
    return text;
}
}  // namespace

std::string errorText(std::string_view module, std::string_view operation, std::string_view what) {
    return composeText("ERROR", module, operation, what);
}

std::string warningText(std::string_view module, std::string_view operation,
                        std::string_view what) {
    return composeText("WARNING", module, operation, what);
}

void check(bool condition, std::string_view module, std::string_view operation,
           std::string_view what) {
    // The parts arrive as views and are joined only inside fail, so a check that passes builds no
    // string.
    if (!condition) fail(module, operation, what);
}

void checkMessage(bool condition, const std::string& message) {
    if (!condition) throw AssertionError(message);
}

void fail(std::string_view module, std::string_view operation, std::string_view what) {
    throw AssertionError(errorText(module, operation, what));
}

void warn(std::string_view module, std::string_view operation, std::string_view what) {
    platform::print(warningText(module, operation, what));
}

}  // namespace gv
