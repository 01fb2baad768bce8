#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/services/ServiceSettings.hpp"

namespace platform {

class Runtime;

// Device services around the application: the app-icon badge, the status bar, the idle timer,
// opening a web address in the system browser and quitting.
class SystemServices {
public:
    virtual ~SystemServices() = default;

    // The desktop services.
    static std::shared_ptr<SystemServices> createDefault(Runtime& runtime);

    // Whether a web address may be opened: http or https with a host, and no blanks or control
    // characters anywhere.
    static bool isOpenableAddress(const std::string& url);
    // The host of an address, without its user, port, path, query or fragment.
    static std::string_view hostOf(std::string_view url);

    // The web addresses of the two stores, whose pages the desktop opens in place of their
    // applications' addresses.
    static constexpr SettingDefinition kGooglePlayHost{"googlePlayHost",
                                                       "https://play.googleplay.invalid"};
    static constexpr SettingDefinition kAppStoreHost{"appStoreHost",
                                                     "https://apps.appstore.invalid"};
    // A store application's address: "market://" or "itms-apps://".
    static bool isStoreAddress(std::string_view url);
    // The store's web page for such an address: "market://details?id=X" (or "search?q=") on the
    // Google Play host, "itms-apps://host/path" as the same path on the App Store host; nothing
    // for any other address.
    static std::optional<std::string> storeWebPage(std::string_view url,
                                                   const ServiceSettings& settings);

    void setBadge(int number) { badge_ = number; }
    int badge() const { return badge_; }

    virtual void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    bool isStatusBarHidden() const { return statusBarHidden_; }

    // With the idle timer off the device neither dims nor locks the screen.
    virtual void setIdleTimer(bool enabled) { idleTimer_ = enabled; }
    bool idleTimer() const { return idleTimer_; }

    // Opens the address in the system browser, a store application's address as the store's web
    // page; false (nothing opens) for any other address.
    bool openURL(const std::string& url);
    // Ends the application.
    virtual void quit() = 0;

protected:
    virtual bool launchBrowser(const std::string& url) = 0;
    // Opens the store's web page in its place.
    virtual bool openStoreAddress(const std::string& url);

private:
    int badge_ = 0;
    bool statusBarHidden_ = false;
    bool idleTimer_ = true;
};

// On the desktop: the browser is started with xdg-open through an argument vector (no shell);
// the idle timer is SDL's screen saver switch; quitting ends the runtime's loop.
class DesktopSystemServices final : public SystemServices {
public:
    explicit DesktopSystemServices(Runtime& runtime) : runtime_(runtime) {}
    ~DesktopSystemServices() override;

    void setIdleTimer(bool enabled) override;
    void quit() override;

private:
    bool launchBrowser(const std::string& url) override;
    void reapChildren();

    Runtime& runtime_;
    std::vector<pid_t> children_;
};

// For tests: records the addresses opened (a store application's address as it was given) and
// the quits.
class RecordingSystemServices final : public SystemServices {
public:
    void quit() override { ++quitCount_; }
    const std::vector<std::string>& openedURLs() const { return opened_; }
    int quitCount() const { return quitCount_; }

private:
    bool launchBrowser(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }
    bool openStoreAddress(const std::string& url) override { return launchBrowser(url); }

    std::vector<std::string> opened_;
    int quitCount_ = 0;
};

}  // namespace platform
