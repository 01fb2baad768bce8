/*
 * Lays a dimming rectangle and a close button over the screen, then brings up the web ad once the
 * scene has finished appearing. The button goes through the published closeOverlay function, the
 * same way out that other code can use, which takes down the ad and then the overlay.
 */
#include "gvkit/GVAdsOverlay.hpp"

#include "gvkit/GVAds.hpp"
#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/widget/WidgetLibrary.hpp"

namespace gv {

namespace {

// The game gives no `assetsFolder`; the library's own folder holds the same button.
std::string closeButtonImage() {
    // The game's folder gets a slash, so "assets" gives "assets/GVClose_button.png". The library's
    // folder is joined as it stands and must bring its own separator, as in "lib/".
    const auto config = globalTable("configGV");
    if (const auto folder = config ? config->string("assetsFolder") : std::nullopt) {
        return *folder + "/GVClose_button.png";
    }
    return (config ? config->stringOr("libAssetsFolder", "") : std::string()) +
           "GVClose_button.png";
}

void closeOverlay() {
    // Without the ad facade there is no ad to remove, but the overlay is still hidden.
    if (const auto ads = global<GVAds>("GVAds")) ads->hideFull();
    platform::Runtime::current().service<platform::SceneManager>().hideOverlay();
}

}  // namespace

void GVAdsOverlay::sceneEvent(const TablePtr& event) {
    const std::string name = event->stringOr("name", "");
    if (name == "create") {
        create();
    } else if (name == "show" && event->get("phase") == Value("did")) {
        if (const auto ads = global<GVAds>("GVAds")) {
            ads->showFullWebView(Table::of(
                {{"frame",
                  Table::of({{"x", 0}, {"y", 0}, {"width", kAdSize}, {"height", kAdSize}})}}));
        }
    } else if (name == "destroy") {
        // Lets go of the button together with the scene, so this member does not keep it alive.
        closeButton_.reset();
    }
}

void GVAdsOverlay::create() {
    const double left = globalNumber("screenLeft", 0);
    const double top = globalNumber("screenTop", 0);
    const double width = globalNumber("screenWidth", 480);
    const double height = globalNumber("screenHeight", 320);
    // Made before the button so that the button, inserted later, lies on top.
    auto screen = platform::display::newRect(view(), left, top, width, height);
    screen->setFillColour(0, 0, 0, 190);

    // The function captures nothing of this scene, so calling it does not depend on the scene
    // still existing.
    setGlobal("closeOverlay", makeProcedure([](const Args&) { closeOverlay(); }));

    auto options = Table::of({{"id", "adsOverlayCloseBtn"},
                              {"default", closeButtonImage()},
                              {"width", kButtonSize},
                              {"height", kButtonSize},
                              {"emboss", true}});
    options->set("onRelease", makeFunction([](const Args&) {
                     // Looked up at each release, so a closeOverlay published later is the one
                     // that runs.
                     globals()->get("closeOverlay").call();
                     return Value(true);
                 }));
    closeButton_ = platform::WidgetLibrary::newButton(options);
    view()->insert(closeButton_);
    // With the fallback sizes the centre lands at (462, 302); half the button is 13, which leaves
    // 5 units to the screen edges.
    closeButton_->setPosition(globalNumber("screenRight", left + width) - kButtonInset,
                              globalNumber("screenBottom", top + height) - kButtonInset);
}

}  // namespace gv
