/*
 * Supplies a library image path, a touch blocker and a close button. newCloseButton gets its
 * picture through libraryAsset and describes the button in an option table for GVUI::newButton,
 * with the caller's callback wrapped in the release handler.
 */
#include "gvkit/CloseButton.hpp"

#include "gvkit/GVUI.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

namespace {
constexpr double kCloseButtonSize = 44;
}  // namespace

std::string libraryAsset(const std::string& name) {
    const auto config = globalTable("configGV");
    // Folder and name are joined without a separator, so the setting must end in one: "lib/" gives
    // "lib/GVClose_button.png". Without the table or the field the bare name is used.
    return (config ? config->stringOr("libAssetsFolder", "") : std::string()) + name;
}

void swallowTouches(const platform::DisplayObjectPtr& object) {
    object->setHitTestable(true);
    const auto swallow = makeFunction([](const Args&) { return Value(true); });
    object->addEventListener("touch", Value(swallow));
    object->addEventListener("tap", Value(swallow));
}

std::shared_ptr<ImageButton> newCloseButton(std::function<void()> onRelease) {
    const std::string image = libraryAsset("GVClose_button.png");
    auto options = Table::of({{"defaultSrc", image},
                              {"defaultX", kCloseButtonSize},
                              {"defaultY", kCloseButtonSize},
                              {"overSrc", image},
                              {"overX", kCloseButtonSize},
                              {"overY", kCloseButtonSize},
                              {"id", "closeBtn"},
                              {"emboss", true}});
    options->set("onPress", makeFunction([](const Args&) { return Value(true); }));
    options->set("onRelease", makeFunction([onRelease = std::move(onRelease)](const Args&) {
                     // An empty callback is allowed; calling it unchecked would throw
                     // std::bad_function_call.
                     if (onRelease) onRelease();
                     return Value(true);
                 }));
    return GVUI::newButton(options);
}

}  // namespace gv
