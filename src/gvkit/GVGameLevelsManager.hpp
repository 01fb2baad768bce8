#pragma once

#include <memory>

#include "gvkit/LevelsManager.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Makes level lists (see LevelsManager).
class GVGameLevelsManager : public Module {
public:
    static constexpr const char* kDefaultKey = "GVGameLevelsManager";

    static std::shared_ptr<GVGameLevelsManager> load();

    // The operation `new`: completes the options in place (key, initialLevel 1, levels empty)
    // and builds the list over its saved record.
    LevelsManagerPtr newManager(const TablePtr& options = nullptr) const;

private:
    TablePtr defaults_;
};

}  // namespace gv
