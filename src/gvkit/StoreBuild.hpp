#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/core/Globals.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Whether the global `GVStore` sets the build flag (`google`, `apple`, `amazon`).
inline bool storeBuildIs(const char* flag) {
    const auto store = globalTable("GVStore");
    return store && store->truthy(flag);
}

// The key of this build in a per-store configuration table: `android`, `iOS` or `amazon` for
// the first of the flags `google`, `apple`, `amazon` that `GVStore` sets; absent for none.
inline std::optional<std::string> storeConfigKey() {
    const std::pair<const char*, const char*> builds[] = {
        {"google", "android"}, {"apple", "iOS"}, {"amazon", "amazon"}};
    for (const auto& [flag, key] : builds) {
        if (storeBuildIs(flag)) return key;
    }
    return std::nullopt;
}

}  // namespace gv
