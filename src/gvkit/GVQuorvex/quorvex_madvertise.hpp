#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gvkit/GVQuorvex/ScriptAdAdapter.hpp"

namespace gv {

// HTML banners of the madvertise server (`networkParams`: `clientToken`, `test`, which asks with
// the test token instead), asked with the device's user agent.
class quorvex_madvertise : public ScriptAdAdapter {
public:
    static constexpr platform::SettingDefinition kServer{"adMadvertiseServer",
                                                         "http://madvertise.ads.zorvane.invalid"};
    static constexpr platform::SettingDefinition kTestToken{"adMadvertiseTestToken", "00000000",
                                                            true};

    quorvex_madvertise();

    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void requestAd() override;

    platform::HttpRequest request() const;

    // The ad page around an answer's body; nothing for an empty body.
    static std::optional<std::string> answerPage(std::string_view body,
                                                 std::string_view viewportTag);

private:
    std::string viewportTag_;
    std::string token_;
    bool test_ = false;
    std::string encodedUserAgent_;
};

}  // namespace gv
