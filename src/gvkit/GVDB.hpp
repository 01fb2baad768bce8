#pragma once

#include <memory>

#include "platform/core/Module.hpp"
#include "platform/sql/Database.hpp"

namespace gv {

// Opens the application's database, "data.db" in the documents folder, once per run and
// publishes the shared connection as the global `db`.
class GVDB : public Module {
public:
    static std::shared_ptr<GVDB> load();

    explicit GVDB(std::shared_ptr<platform::Database> connection)
        : connection_(std::move(connection)) {}
    platform::Database& connection() const { return *connection_; }

private:
    std::shared_ptr<platform::Database> connection_;
};

}  // namespace gv
