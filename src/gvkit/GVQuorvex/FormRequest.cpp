/*
 * Turns a table of configuration parameters into an HTTP request, either a form post or a GET with
 * a query; parameterText decides which values can be sent and how they read.
 */
#include "gvkit/GVQuorvex/FormRequest.hpp"

#include "platform/net/Url.hpp"

namespace gv {

std::optional<std::string> parameterText(const Value& value) {
    if (value.isString()) return value.asString();
    if (value.isNumber()) return formatNumber(value.asNumber());
    return std::nullopt;
}

platform::HttpRequest formRequest(const std::string& url, const std::string& method,
                                  const TablePtr& parameters) {
    platform::HttpRequest request;
    const bool post = method == "POST";
    std::string list;
    // A null table counts as an empty one: the GET address then still ends in "?".
    for (const auto& [key, value] :
         parameters ? parameters->entries() : std::vector<Table::Entry>{}) {
        const auto name = key.toString();
        const auto text = parameterText(value);
        if (!name || !text) continue;
        // With a = 1 and then b = "x y" a post gives "a=1&b=x y&"; for a GET the value becomes
        // part of the address and is encoded first.
        list += *name + "=" + (post ? *text : platform::formEncode(*text)) + "&";
    }
    if (post) {
        request.method = "POST";
        request.url = url;
        request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                           {"Accept", "text/html"}};
        request.body = list;
    } else {
        request.url = url + "?" + list;
    }
    return request;
}

}  // namespace gv
