#pragma once

#include <memory>
#include <string>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"

namespace gv {

// The device's web user agent, from the native extension `GVNNativeInfo` when it is present and
// answers, else a fixed mobile-browser text.
class GVNativeInfo : public Module {
public:
    static constexpr const char* kAndroidFallback =
        "Mozilla/5.0 (Linux; U; Android 2.2; en-us; Nexus One Build/FRF91) AppleWebKit/533.1 "
        "(KHTML, like Gecko) Version/4.0 Mobile Safari/533.1";
    static constexpr const char* kIPhoneFallback =
        "Mozilla/5.0 (iPhone; U; CPU iPhone OS 4_2 like Mac OS X; en) AppleWebKit/533.17.9 "
        "(KHTML, like Gecko) Version/5.0.2 Mobile/8F190 Safari/6533.18.5";

    // Looks the extension up, saying so once when it is missing.
    static std::shared_ptr<GVNativeInfo> load();

    explicit GVNativeInfo(Value extension) : extension_(std::move(extension)) {}

    std::string getUserAgent() const;

private:
    Value extension_;
};

}  // namespace gv
