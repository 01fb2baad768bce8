/*
 * Asks the runtime for its database service, then shares that one connection between the global
 * `db` and the returned module.
 */
#include "gvkit/GVDB.hpp"

#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

std::shared_ptr<GVDB> GVDB::load() {
    auto& runtime = platform::Runtime::current();
    runtime.service<platform::Database>();
    auto connection = runtime.findService<platform::Database>();
    setGlobal("db", connection);
    return std::make_shared<GVDB>(std::move(connection));
}

}  // namespace gv
