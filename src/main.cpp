#include "main.hpp"

#include "Constants.hpp"
#include "gvkit/GVBackKeyListeners.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVLoadingScreen.hpp"
#include "gvkit/GVPush.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/RemoteNotifications.hpp"
#include "platform/services/SystemServices.hpp"

namespace zorvane {

std::shared_ptr<Main> Main::load() {
    auto main = std::make_shared<Main>();
    main->startUp();
    return main;
}

gv::Value Main::captureBackKey(const gv::Args& args) {
    return gv::GVBackKeyListeners::isBackKey(gv::arg(args, 0).toTable()) ? gv::Value(true)
                                                                         : gv::Value();
}

void Main::startUp() {
    auto& runtime = platform::Runtime::current();
    // 1-3: vocabulary, content settings and every configuration table, before the library.
    platform::require("Constants");
    platform::require("config");
    platform::require("GVConfig");
    // 4: the library loader, which puts the resolver in front of every later load.
    platform::require(gv::libraryModulePath("GVLibrary"));
    // 5: the social network, the game network and the tween engine's second name.
    platform::require("GV");
    // 6: the widget library under its global name (the version GVStyle loaded).
    gv::setGlobal("widget", platform::require("widget"));
    // 7: the device: no status bar, and the screen stays awake.
    auto& system = runtime.service<platform::SystemServices>();
    system.setStatusBarHidden(true);
    system.setIdleTimer(false);
    // 8: the back-key swallower, defined only.
    gv::setGlobal("captureBackKey", gv::makeFunction(&Main::captureBackKey));
    // 9: push notifications, and the notification that launched the application.
    const gv::Value push = platform::require(gv::libraryModulePath("GVPush"));
    gv::setGlobal("GVPush", push);
    const auto& launch = runtime.service<platform::RemoteNotifications>().launchNotification();
    if (auto module = push.toObject<gv::GVPush>(); module && launch) {
        module->receivedNotification(launch);
    }
    // 10: local notifications, for this module's own use.
    notifications_ = platform::requireAs<gv::GVLocalNotifications>(
        gv::libraryModulePath("GVLocalNotifications"));
    // 11: the home scene behind the loading screen; every scene change purges the scene left.
    openHomeScene();
    // 12: the application-event handler, last.
    applicationEvents_ = gv::makeFunction(
        [weak = std::weak_ptr<Main>(std::static_pointer_cast<Main>(shared_from_this()))](
            const gv::Args& args) {
            if (auto self = weak.lock()) self->handleApplicationEvent(gv::arg(args, 0).toTable());
            return gv::Value();
        });
    runtime.events().addEventListener("system", applicationEvents_);
}

void Main::openHomeScene() {
    platform::Runtime::current().service<platform::SceneManager>().setPurgeOnSceneChange(true);
    const auto loading =
        platform::requireAs<gv::GVLoadingScreen>(gv::libraryModulePath("GVLoadingScreen"));
    if (loading) {
        loading->gotoSceneWithLoading(std::string(homeScreenScriptFile));
    } else {
        platform::Runtime::current().service<platform::SceneManager>().gotoScene(
            std::string(homeScreenScriptFile));
    }
}

void Main::rescheduleReminder() {
    if (!notifications_) return;
    notifications_->unregisterAll();
    notifications_->registerIfEnabled(kReminder, kReminderDelaySeconds, 0, 0);
}

void Main::handleApplicationEvent(const gv::TablePtr& event) {
    const gv::Value type = event ? event->get("type") : gv::Value();
    if (type != gv::Value("applicationStart") && type != gv::Value("applicationResume")) return;
    if (notifications_) notifications_->clearBadge();
    rescheduleReminder();
}

}  // namespace zorvane
