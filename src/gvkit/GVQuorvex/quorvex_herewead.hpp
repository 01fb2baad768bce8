#pragma once

#include <string>

#include "gvkit/GVQuorvex/ScriptAdAdapter.hpp"

namespace gv {

// Picture banners of the herewead server (`networkParams`: `channelId`, `zoneId`, `test`): an XML
// request and an XML answer. An answer that marks itself as no ad has its beacon picture fetched
// into the temporary folder.
class quorvex_herewead : public ScriptAdAdapter {
public:
    static constexpr platform::SettingDefinition kServer{"adHereweadServer",
                                                         "http://herewead.ads.zorvane.invalid"};
    static constexpr platform::SettingDefinition kSiteAddress{"adHereweadSite",
                                                              "http://www.zorvane.invalid"};
    static constexpr const char* kPath = "/BannerOpr/GetBanner.aspx";
    static constexpr const char* kBeaconPrefix = "quorvex_tmp_beacon_";

    // Reads the user agent and the viewport tag, and makes the conversation id.
    quorvex_herewead();

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void requestAd() override;

    platform::HttpRequest request() const;
    const std::string& conversationId() const { return conversation_; }

private:
    void fetchBeacon(const std::string& address) const;

    std::string userAgent_;
    std::string viewportTag_;
    std::string conversation_;
    std::string userId_;
    std::string channel_;
    std::string zone_;
    bool test_ = false;
};

}  // namespace gv
