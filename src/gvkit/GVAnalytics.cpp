/*
 * Publishes the analytics service before starting it; logEvent later goes through that global, so
 * replacing or clearing the global redirects or silences logging.
 */
#include "gvkit/GVAnalytics.hpp"

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/StoreBuild.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/Analytics.hpp"

namespace gv {

std::shared_ptr<GVAnalytics> GVAnalytics::load() {
    requireLibraryModule("GVDevices");
    auto& runtime = platform::Runtime::current();
    auto& analytics = runtime.service<platform::Analytics>();
    setGlobal("analytics", runtime.findService<platform::Analytics>());

    if (const auto key = storeConfigKey()) {
        // A missing key still starts the service, with an empty one; without a store key init is
        // not called.
        const auto keys = globalTable("configGVAnalytics");
        analytics.init(keys ? keys->stringOr(*key, "") : "");
    }
    return std::make_shared<GVAnalytics>();
}

void GVAnalytics::logEvent(const std::string& name, const TablePtr& parameters) {
    if (auto analytics = global<platform::Analytics>("analytics")) {
        analytics->logEvent(name, parameters);
    }
}

}  // namespace gv
