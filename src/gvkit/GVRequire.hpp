#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"
#include "platform/runtime/ModuleLoader.hpp"

namespace gv {

// Splits text at every match of a separator pattern. An empty piece at the very start is
// dropped, empty pieces between adjacent separators stay, a trailing separator adds no piece and
// an empty text gives no piece. A separator match of no characters does not split.
//
// Pattern items: a literal character; "%" followed by a non-alphanumeric character (that
// character itself, so "%." is a literal dot); "." (any character); the classes %a %c %d %g %l
// %p %s %u %w %x and their upper-case complements; sets "[...]" and "[^...]" with ranges and
// lower-case classes; each item optionally followed by "*", "+", "-" (shortest) or "?"; "^" at
// the start and "$" at the end anchor. Other forms ("%b", "%f", captures) are refused with an
// assertion.
std::vector<std::string> stringSplit(std::string_view text, std::string_view separatorPattern);

// The module resolver in front of the platform's module loader: a request may carry a version
// (the part of its last component after the first "-") or have one pinned by the global
// `GVRequireConfig`; a versioned module is served from the old folder "gvkit.old." + base + "-" +
// version, otherwise the name itself, then the name without its version. A module that fails to
// load is printed and yields nil. The global loader answers repeated requests from a memo that
// holds modules weakly.
class GVRequire : public Module {
public:
    using Loader = std::function<Value(const std::string& name)>;

    static constexpr const char* kOldFolder = "gvkit.old.";

    // Makes the module, publishes `stringSplit` and puts the memo and resolver in front of the
    // loader's global require. The loader must outlive the module.
    static std::shared_ptr<GVRequire> install(platform::ModuleLoader& loader);

    explicit GVRequire(Loader oldRequire);

    // The resolver itself, without the memo.
    Value require(const std::string& name) const;
    // The global loader as it was before the resolver was installed; raises when a module cannot
    // be found or fails while it loads.
    Value oldRequire(const std::string& name) const;

private:
    // Loads through the old loader; absent, with the error text, when that raised.
    std::optional<Value> tryLoad(const std::string& name, std::string& error) const;

    Loader oldRequire_;
};

}  // namespace gv
