/*
 * Splits the dispatcher's listeners for one event name into functions and everything else by the
 * same test, once negated, so a listener lands in exactly one list and keeps the dispatcher's
 * order.
 */
#include "platform/display/ListenerRegistry.hpp"

namespace platform {

std::vector<gv::Value> ListenerRegistry::functionListeners(const std::string& name) const {
    std::vector<gv::Value> out;
    for (const auto& l : dispatcher_.listeners(name)) {
        if (gv::isFunctionListener(l)) out.push_back(l);
    }
    return out;
}

std::vector<gv::Value> ListenerRegistry::objectListeners(const std::string& name) const {
    std::vector<gv::Value> out;
    for (const auto& l : dispatcher_.listeners(name)) {
        if (!gv::isFunctionListener(l)) out.push_back(l);
    }
    return out;
}

}  // namespace platform
