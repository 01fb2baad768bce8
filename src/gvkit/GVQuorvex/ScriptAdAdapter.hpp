#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gvkit/GVAds/AdNetworkModule.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace gv {

// What the script ad adapters share: each fetches a banner ad from its ad server (house ads from
// its own list) when the banner rotation asks with `requestAd`, and answers with one engine-wide
// event "quorvex_adResponse" {available, source, htmlContent} whose source is its network key.
// They read the platform code, the device's user agent and the viewport tag of ad pages from the
// rotation's host global `Quorvex`; servers and test ids are settings.
class ScriptAdAdapter : public AdNetworkModule {
public:
    static constexpr const char* kAnswerEvent = "quorvex_adResponse";

    const std::string& source() const { return source_; }

protected:
    explicit ScriptAdAdapter(std::string source) : source_(std::move(source)) {}

    // Dispatches the answer; an unavailable one carries an empty page.
    void answer(bool available, const std::string& htmlContent = "") const;
    void answer(const TablePtr& contents) const;

    // Sends the request; the handler hears the response while the adapter lives.
    template <class Adapter>
    void send(platform::HttpRequest request,
              std::function<void(Adapter&, const platform::HttpResponse&)> handler);

    // A setting's text, and a server setting as the address of a path on it ("https://" unless
    // the setting names its own scheme).
    static std::string setting(const platform::SettingDefinition& definition);
    static std::string endpoint(const platform::SettingDefinition& server, std::string_view path);

    // What the host global `Quorvex` says, or nothing while it is not published.
    static std::string hostUserAgent();
    static std::optional<int> hostPlatform();

private:
    void sendRequest(platform::HttpRequest request,
                     std::function<void(const platform::HttpResponse&)> handler);

    std::string source_;
};

template <class Adapter>
void ScriptAdAdapter::send(platform::HttpRequest request,
                           std::function<void(Adapter&, const platform::HttpResponse&)> handler) {
    const std::weak_ptr<Adapter> weak = std::static_pointer_cast<Adapter>(shared_from_this());
    sendRequest(std::move(request),
                [weak, handler = std::move(handler)](const platform::HttpResponse& response) {
                    if (auto self = weak.lock()) handler(*self, response);
                });
}

}  // namespace gv
