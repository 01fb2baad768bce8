/*
 * Copies each name and value of a constant list into the globals; constructing the module does
 * this for the game's list.
 */
#include "Constants.hpp"

#include <string>

#include "platform/core/Globals.hpp"

namespace zorvane {

void publishConstants(std::span<const Constant> constants) {
    for (const auto& constant : constants) {
        std::visit([&](auto value) { gv::setGlobal(std::string(constant.name), gv::Value(value)); },
                   constant.value);
    }
}

Constants::Constants() {
    publishConstants(gameConstants);
}

}  // namespace zorvane
