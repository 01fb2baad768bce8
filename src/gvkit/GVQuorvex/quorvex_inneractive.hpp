#pragma once

#include <string>

#include "gvkit/GVQuorvex/ScriptAdAdapter.hpp"

namespace gv {

// Picture banners of the inneractive server (`networkParams`: `clientKey`). The server hands out
// a client id with each answer, which the next request brings back ("0" at first).
class quorvex_inneractive : public ScriptAdAdapter {
public:
    static constexpr platform::SettingDefinition kServer{"adInneractiveServer",
                                                         "http://inneractive.ads.zorvane.invalid"};
    static constexpr const char* kPath = "/simpleM2M/clientRequestEnhancedHtmlAd";
    static constexpr const char* kProtocolVersion = "Sm2m-2.0.1";

    quorvex_inneractive();

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void requestAd() override;

    platform::HttpRequest request() const;
    const std::string& clientId() const { return clientId_; }

private:
    std::string viewportTag_;
    std::string userAgent_;
    std::string clientKey_;
    std::string clientId_ = "0";
};

}  // namespace gv
