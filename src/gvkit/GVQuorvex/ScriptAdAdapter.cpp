/*
 * Carries the traffic of the ad adapters: requests and settings go through services of the current
 * runtime, answers go out as one event, and the host is looked up by its global name at each call.
 * The template send in the header wraps a handler so that it does nothing once its adapter is
 * gone, then passes it to sendRequest.
 */
#include "gvkit/GVQuorvex/ScriptAdAdapter.hpp"

#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

void ScriptAdAdapter::answer(bool available, const std::string& htmlContent) const {
    answer(Table::of({{"available", available}, {"htmlContent", htmlContent}}));
}

void ScriptAdAdapter::answer(const TablePtr& contents) const {
    auto event = Table::of({{"name", kAnswerEvent}, {"source", source_}});
    // The contents go in after the name and the source, so an entry with one of those keys
    // replaces it. The table must not be null.
    for (const auto& [key, value] : contents->entries()) event->set(key, value);
    platform::Runtime::current().events().dispatchEvent(event);
}

void ScriptAdAdapter::sendRequest(platform::HttpRequest request,
                                  std::function<void(const platform::HttpResponse&)> handler) {
    platform::Runtime::current().service<platform::HttpClient>().request(std::move(request),
                                                                         std::move(handler));
}

std::string ScriptAdAdapter::setting(const platform::SettingDefinition& definition) {
    return platform::Runtime::current().service<platform::ServiceSettings>().value(definition);
}

std::string ScriptAdAdapter::endpoint(const platform::SettingDefinition& server,
                                      std::string_view path) {
    // Slashes at the end are dropped because the path brings its own: "host/" and "/x" join as
    // "host/x".
    std::string address = setting(server);
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (address.find("://") == std::string::npos) address = "https://" + address;
    return address + std::string(path);
}

std::string ScriptAdAdapter::hostUserAgent() {
    const auto host = global<Quorvex>("Quorvex");
    return host ? host->getUserAgentString() : std::string();
}

std::optional<int> ScriptAdAdapter::hostPlatform() {
    const auto host = global<Quorvex>("Quorvex");
    // The result is empty in two cases: no host is published, or the host has not chosen its
    // platform yet.
    return host ? host->getPlatform() : std::nullopt;
}

}  // namespace gv
