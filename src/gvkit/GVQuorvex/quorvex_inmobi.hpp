#pragma once

#include <string>

#include "gvkit/GVQuorvex/ScriptAdAdapter.hpp"

namespace gv {

// Picture banners of the inmobi server (`networkParams`: `clientKey`, the site id, and `test`,
// which asks the sandbox server with the test site id instead).
class quorvex_inmobi : public ScriptAdAdapter {
public:
    static constexpr platform::SettingDefinition kLiveServer{"adInmobiServer",
                                                             "http://inmobi.ads.zorvane.invalid"};
    static constexpr platform::SettingDefinition kSandboxServer{
        "adInmobiSandboxServer", "http://inmobi-sandbox.ads.zorvane.invalid"};
    static constexpr platform::SettingDefinition kTestSiteId{
        "adInmobiTestSiteId", "00000000000000000000000000000000", true};
    static constexpr const char* kPath = "/showad.asm";

    quorvex_inmobi();

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void requestAd() override;

    platform::HttpRequest request() const;

private:
    std::string userAgent_;
    std::string viewportTag_;
    std::string siteId_;
    bool test_ = false;
    std::string sdk_;
    std::string encodedSdk_;
};

}  // namespace gv
