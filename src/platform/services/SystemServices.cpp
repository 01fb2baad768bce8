/*
 * Decides which addresses may reach the system browser, and carries out the desktop's idle timer,
 * quit and browser launch. openURL is the gate: a store address is first rewritten to a web page
 * by storeWebPage and then sent through openURL again, while other addresses must pass the form
 * and reserved-host checks before launchBrowser sees them. The desktop class starts the browser as
 * a child process and keeps its id until reapChildren has collected it.
 */
#include "platform/services/SystemServices.hpp"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/TextCase.hpp"
#include "platform/net/ReservedHosts.hpp"
#include "platform/runtime/Runtime.hpp"

// POSIX leaves this declaration to the program. launchBrowser passes it on so that the child
// inherits this process's environment.
extern char** environ;

namespace platform {

std::shared_ptr<SystemServices> SystemServices::createDefault(Runtime& runtime) {
    return std::make_shared<DesktopSystemServices>(runtime);
}

bool SystemServices::isOpenableAddress(const std::string& url) {
    const std::string lower = lowerCase(url);
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return false;
    // Taking each character as unsigned keeps bytes above 127 from turning negative and being
    // counted as control characters.
    const bool clean = std::none_of(url.begin(), url.end(),
                                    [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    const auto hostLength = hostOf(url).size();
    return clean && hostLength > 0;
}

std::string_view SystemServices::hostOf(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    auto authority = url.substr(scheme + 3);
    // The path is cut off before the search for '@', or an '@' within the path would be taken for
    // the end of the user part.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool SystemServices::isStoreAddress(std::string_view url) {
    const std::string lower = lowerCase(url.substr(0, 12));
    return lower.starts_with("market://") || lower.starts_with("itms-apps://");
}

std::optional<std::string> SystemServices::storeWebPage(std::string_view url,
                                                        const ServiceSettings& settings) {
    const auto hostSetting = [&](const SettingDefinition& definition) {
        // Trailing slashes go because the paths added below bring their own.
        std::string host = settings.value(definition);
        while (!host.empty() && host.back() == '/') host.pop_back();
        return host;
    };
    const std::string lower = lowerCase(url);
    if (lower.starts_with("market://")) {
        const std::string_view rest = url.substr(9);
        if (lower.starts_with("market://details?")) {
            return hostSetting(kGooglePlayHost) + "/store/apps/" + std::string(rest);
        }
        if (lower.starts_with("market://search?")) {
            return hostSetting(kGooglePlayHost) + "/store/" + std::string(rest);
        }
        return std::nullopt;
    }
    if (lower.starts_with("itms-apps://")) {
        // The application's host is replaced by the store's web host; the path stays.
        const std::string_view rest = url.substr(12);
        const auto path = rest.find_first_of("/?#");
        const std::string tail =
            path == std::string_view::npos ? "" : std::string(rest.substr(path));
        return hostSetting(kAppStoreHost) + (tail.empty() || tail[0] != '/' ? "/" : "") + tail;
    }
    return std::nullopt;
}

bool SystemServices::openStoreAddress(const std::string& url) {
    const auto page = storeWebPage(url, Runtime::current().service<ServiceSettings>());
    if (!page) {
        gv::warn("SystemServices", "openURL", "this store address has no web page");
        return false;
    }
    // Going back through openURL puts the page through the same form and reserved-host checks as
    // any other address.
    return openURL(*page);
}

bool SystemServices::openURL(const std::string& url) {
    if (isStoreAddress(url)) return openStoreAddress(url);
    if (!isOpenableAddress(url)) return false;
    // The studio's pages whose address was never set point at a reserved host: a browser
    // would show only an error page.
    if (isReservedInvalidHost(hostOf(url))) {
        gv::warn("SystemServices", "openURL", "no address is set for this page");
        return false;
    }
    return launchBrowser(url);
}

DesktopSystemServices::~DesktopSystemServices() {
    reapChildren();
}

void DesktopSystemServices::setIdleTimer(bool enabled) {
    SystemServices::setIdleTimer(enabled);
    // The base class has already recorded the setting; SDL's switch is touched only while its
    // video subsystem is up.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (enabled) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void DesktopSystemServices::quit() {
    runtime_.quit();
}

bool DesktopSystemServices::launchBrowser(const std::string& url) {
    reapChildren();
    // posix_spawnp takes an argument vector of non-const pointers, so both strings are copied into
    // writable locals.
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    // Zero means that the child was started, so true says nothing about whether a page was shown.
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        print("Could not start the web browser for " + url);
        return false;
    }
    children_.push_back(child);
    return true;
}

void DesktopSystemServices::reapChildren() {
    std::erase_if(children_, [](pid_t child) {
        int status = 0;
        // With WNOHANG the call never blocks: 0 means still running, so the child stays listed. A
        // process id means it was collected and -1 that it cannot be waited for; both drop it.
        // Uncollected children would linger as zombies.
        return waitpid(child, &status, WNOHANG) != 0;
    });
}

}  // namespace platform
