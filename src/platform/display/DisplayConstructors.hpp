#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

namespace platform {

class Runtime;

// The display layer's table of constructors by name, for code that holds constructors as values:
// the platform's own (newGroup, newRect, newImage, newImageRect, newText) and those that
// libraries install beside them. A runtime service.
//
// The platform's own take the arguments of their C++ counterparts in Display.hpp, the parent
// first (absent for the stage): newGroup(parent), newRect(parent, left, top, width, height),
// newImage(parent, file), newImageRect(parent, file, width, height) and
// newText(parent, text, x, y, font, size).
class DisplayConstructors {
public:
    DisplayConstructors();

    // Installs or replaces a constructor.
    void add(const std::string& name, gv::FunctionPtr constructor);
    // The constructor of that name, empty when there is none.
    gv::FunctionPtr find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    gv::TablePtr constructors_ = gv::Table::make();
};

}  // namespace platform
