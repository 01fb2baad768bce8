#pragma once

#include <memory>

#include <string>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Publishes the platform's analytics service as the global `analytics` and starts it with the
// key of the store build (`GVStore` flags `google`, `apple`, `amazon`, in that order, pick the
// key `android`, `iOS` or `amazon` of `configGVAnalytics`). No operations of its own.
class GVAnalytics : public Module {
public:
    static std::shared_ptr<GVAnalytics> load();

    // Logs the event to the published `analytics`; nothing while it is not published.
    static void logEvent(const std::string& name, const TablePtr& parameters = nullptr);
};

}  // namespace gv
