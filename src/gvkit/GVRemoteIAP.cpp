#include "gvkit/GVRemoteIAP.hpp"

#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

void replaceProducts(const platform::HttpResponse& response) {
    // An error answer (a non-2xx status included) is no product table.
    if (response.isError || response.body.empty()) return;
    const auto decoded = json::decode(response.body);
    const auto table = decoded ? decoded->toTable() : nullptr;
    const auto products = globalTable("configGVProducts");
    if (!table || !products) return;
    for (const auto& [name, record] : table->entries()) {
        // Only product records under product names; a stray value replaces nothing.
        if (name.isString() && record.isTable()) products->set(name, record);
    }
}

}  // namespace

std::shared_ptr<GVRemoteIAP> GVRemoteIAP::load() {
    const auto config = globalTable("configGVRemoteIAP");
    const auto url = config ? config->string("url") : std::nullopt;
    if (url && !url->empty()) {
        platform::HttpRequest request;
        request.url = *url;
        platform::Runtime::current().service<platform::HttpClient>().request(std::move(request),
                                                                             &replaceProducts);
    }
    return std::make_shared<GVRemoteIAP>();
}

}  // namespace gv
