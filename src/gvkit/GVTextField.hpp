#pragma once

#include <memory>

#include "gvkit/TextField.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// The tap-to-edit text field. Loading the module publishes the global function
// `autoWrappedText` (text, font, size, colour, width, background colour), which returns the
// word-wrapped text group of AutoWrappedText.hpp: a missing font is the system font, a size that
// is neither a number nor a numeric text is 12, a missing width the visible screen width; the
// colour and the background colour are required lists {red, green, blue[, alpha]}.
class GVTextField : public Module {
public:
    static std::shared_ptr<GVTextField> load();

    // The field of TextField::create.
    static std::shared_ptr<TextField> newTextField(const TablePtr& options);
};

}  // namespace gv
