/*
 * Registers the device's push token over HTTP and turns the text of received notifications into
 * links to open. init reads the key pair and installs one listener, which sends registration
 * events to registerDevice and remote messages to receivedNotification. Depending on the
 * application state, a message asks the player first, opens its link at once or does nothing. Both
 * opening paths go through openLink to linkOf, which finds an address in the text or builds one
 * from its words. init has to run before a token arrives, since registerDevice sends the keys it
 * stored.
 */
#include "gvkit/GVPush.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/net/Base64.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVPush";

// Makes the table mandatory for init. linkOf reads the global directly instead, so it falls back
// to defaults when the table is absent.
TablePtr pushConfig() {
    const auto config = globalTable("configGVPush");
    check(config != nullptr, kModule, "init", "configGVPush not found!");
    return config;
}

std::string settingValue(const platform::SettingDefinition& definition) {
    return platform::Runtime::current().service<platform::ServiceSettings>().value(definition);
}

// A host setting as a base address: "https://" unless it names its own scheme, no trailing "/".
std::string pushBase() {
    std::string host = settingValue(GVPush::kPushHost);
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (host.find("://") == std::string::npos) host = "https://" + host;
    return host;
}

}  // namespace

std::shared_ptr<GVPush> GVPush::load() {
    auto module = std::make_shared<GVPush>();
    // Kept out of the constructor because init calls shared_from_this, which needs the shared_ptr
    // made above.
    module->init();
    return module;
}

void GVPush::init() {
    const auto config = pushConfig();
    appKey_ = config->stringOr("appKey", "");
    appSecret_ = config->stringOr("appSecret", "");
    auto& events = platform::Runtime::current().events();
    // A repeated init takes the old listener off first; otherwise each notification would be
    // handled twice.
    if (listener_) events.removeEventListener("notification", listener_);
    listener_ = makeFunction([weak = std::weak_ptr<GVPush>(std::static_pointer_cast<GVPush>(
                                  shared_from_this()))](const Args& args) {
        auto self = weak.lock();
        const auto event = arg(args, 0).toTable();
        if (!self || !event) return Value();
        const Value type = event->get("type");
        if (type == Value("remoteRegistration")) {
            // A registration event without a token is ignored, as are event types other than these
            // two.
            if (const auto token = event->string("token")) self->registerDevice(*token);
        } else if (type == Value("remote")) {
            self->receivedNotification(event);
        }
        return Value();
    });
    events.addEventListener("notification", listener_);
}

void GVPush::registerDevice(const std::string& token) const {
    platform::HttpRequest request;
    request.method = "PUT";
    // The token is one path segment whatever it holds.
    request.url = pushBase() + "/api/device_tokens/" + platform::percentEncode(token);
    // HTTP Basic credentials are the base64 of key, colon and secret: `k` and `s` give `azpz`. The
    // receiver splits at the first colon, so the key itself must not contain one.
    request.headers = {
        {"Authorization", "Basic " + platform::base64Encode(appKey_ + ":" + appSecret_)}};
    // The answer is not examined and there is no retry.
    platform::Runtime::current().service<platform::HttpClient>().request(
        std::move(request), [](const platform::HttpResponse& response) {
            if (response.hostUnset) {
                platform::print("GVPush : no host is set; the device registration is off");
            }
        });
}

void GVPush::receivedNotification(const TablePtr& notification) {
    if (!notification) return;
    const std::string text = notification->stringOr("alert", "");
    const Value state = notification->get("applicationState");
    // Only `active` asks first. A missing or unknown state passes both tests and opens the link
    // directly.
    if (state == Value("active")) {
        platform::NativeAlerts::Alert alert{"Push Alert", text, {"Close", "View"}};
        platform::Runtime::current().service<platform::NativeAlerts>().show(
            alert,
            [weak = std::weak_ptr<GVPush>(std::static_pointer_cast<GVPush>(shared_from_this())),
             text](int button) {
                // Button 2 is `View`, the second label above. The text was copied into the
                // callback because the alert is answered after this method has returned.
                if (auto self = weak.lock(); self && button == 2) self->openLink(text);
            });
        return;
    }
    // Delivered in the background without the player opening it: nothing to open.
    if (state == Value("background")) return;
    openLink(text);
}

std::optional<std::string> GVPush::linkOf(const std::string& text) const {
    if (const auto start = text.find("http://"); start != std::string::npos) {
        const auto end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start) + 7,
                                      text.end(), [](unsigned char c) { return std::isspace(c); });
        // A bare prefix with nothing after it is no link, and the text goes on to the pattern
        // search.
        if (end != text.begin() + static_cast<std::ptrdiff_t>(start) + 7) {
            return std::string(text.begin() + static_cast<std::ptrdiff_t>(start), end);
        }
    }
    const auto config = globalTable("configGVPush");
    const std::string pattern =
        config ? config->stringOr("linkRegex", kDefaultLinkRegex) : kDefaultLinkRegex;
    std::smatch match;
    try {
        // The pattern can come from configuration, and std::regex throws on a malformed one; the
        // catch turns that into a warning and no link.
        if (!std::regex_search(text, match, std::regex(pattern))) return std::nullopt;
    } catch (const std::regex_error&) {
        warn(kModule, "linkOf", "linkRegex is not a valid pattern!");
        return std::nullopt;
    }
    // The first group is used when the pattern has one, else the whole match. With the default
    // pattern, `Now Try Magic Hats!` matches `Try Magic Hats` and becomes `try-magic-hats`; two
    // spaces in a row would give two hyphens.
    std::string words = match.size() > 1 ? match[1].str() : match[0].str();
    for (char& c : words) {
        // isspace and tolower are undefined for negative values, which a plain char can hold for
        // bytes above 127.
        const auto u = static_cast<unsigned char>(c);
        c = std::isspace(u) ? '-' : static_cast<char>(std::tolower(u));
    }
    // The slash is added only to the host setting. A configured `linkBaseURL` is used as it
    // stands, so it has to end with its own separator.
    std::string base = settingValue(kLinkHost) + "/";
    if (config && config->get("linkBaseURL").isString()) base = config->stringOr("linkBaseURL", "");
    return base + words;
}

void GVPush::openLink(const std::string& text) const {
    // A text without a link ends here quietly; the warning below is for a link that openURL turned
    // down.
    const auto link = linkOf(text);
    if (!link) return;
    if (!platform::Runtime::current().service<platform::SystemServices>().openURL(*link)) {
        warn(kModule, "receivedNotification", "only http and https links are opened!");
    }
}

}  // namespace gv
