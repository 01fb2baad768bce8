#pragma once

#include <memory>

#include "platform/core/Module.hpp"

namespace gv {

// The remote product table: when `configGVRemoteIAP` names a `url`, loading the module sends one
// GET to it, and a successful answer that decodes to a JSON object replaces, whole, each record
// of `configGVProducts` that it names (and adds the others). Anything else leaves the table as it
// was; nothing is reported either way. No operations.
class GVRemoteIAP : public Module {
public:
    static std::shared_ptr<GVRemoteIAP> load();
};

}  // namespace gv
