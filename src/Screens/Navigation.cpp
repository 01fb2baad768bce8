/*
 * Translates the menu scenes' plain arguments into calls on the runtime's services. Scene changes
 * and overlays go through optionsOf to the scene manager, and events go to the analytics global,
 * looked up on each call. The touch helpers work on display objects alone and need neither
 * service.
 */
#include "Screens/Navigation.hpp"

#include "gvkit/GVUtil.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/Analytics.hpp"

namespace zorvane::navigation {

namespace {

// Needs a running runtime, since the service is fetched from it on every call.
platform::SceneManager& scenes() {
    return platform::Runtime::current().service<platform::SceneManager>();
}

platform::SceneOptions optionsOf(std::string_view effect, std::optional<double> time,
                                 const gv::TablePtr& params = nullptr) {
    platform::SceneOptions options;
    options.effect = std::string(effect);
    options.time = time;
    options.params = params;
    return options;
}

}  // namespace

void gotoScene(std::string_view scene, std::string_view effect, std::optional<double> time,
               const gv::TablePtr& params) {
    scenes().gotoScene(std::string(scene), optionsOf(effect, time, params));
}

void showOverlay(std::string_view overlay, std::string_view effect, std::optional<double> time) {
    scenes().showOverlay(std::string(overlay), optionsOf(effect, time));
}

void hideOverlay(std::string_view effect, std::optional<double> time) {
    scenes().hideOverlay(optionsOf(effect, time));
}

void logEvent(const std::string& name, const gv::TablePtr& parameters) {
    if (const auto analytics = gv::global<platform::Analytics>("analytics")) {
        analytics->logEvent(name, parameters);
    }
}

void swallowTouches(platform::DisplayObject& object) {
    // Returning true marks the event as consumed, which ends its way to the objects below. One
    // function serves both events, as a touch and a tap are dispatched separately.
    const auto swallow = gv::makeFunction([](const gv::Args&) { return gv::Value(true); });
    // Without this an object that is not drawn could be skipped by hit testing and let touches
    // through.
    object.setHitTestable(true);
    object.addEventListener("touch", swallow);
    object.addEventListener("tap", swallow);
}

platform::DisplayObjectPtr addBackdrop(const platform::GroupPtr& view, const std::string& file) {
    auto backdrop = gv::GVUtil::bgImageFromImageName(file);
    if (!backdrop) return nullptr;
    view->insert(backdrop);
    swallowTouches(*backdrop);
    return backdrop;
}

}  // namespace zorvane::navigation
