#pragma once

#include <optional>
#include <string>

#include "platform/core/Table.hpp"
#include "platform/net/HttpClient.hpp"

namespace gv {

// A parameter or id of the ad configuration as text: a text as it is, a number as the library
// prints numbers; nothing for other values.
std::optional<std::string> parameterText(const Value& value);

// A request with parameters: with the method "POST", a form post whose body holds name "=" value
// "&" for every parameter, values as they are; otherwise a GET of the address, "?" and name "="
// form-encoded value "&" for every parameter. Every parameter is followed by "&", the last one
// too; names are never encoded; parameters whose value is no text or number are left out.
platform::HttpRequest formRequest(const std::string& url, const std::string& method,
                                  const TablePtr& parameters);

}  // namespace gv
