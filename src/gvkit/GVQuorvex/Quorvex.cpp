/*
 * Makes the host object that script adapters find under a global name, and derives the platform
 * code and the viewport tag from the device flags. publish leaves the platform code unset, so
 * choosePlatform has to run before an adapter that reads the code in its constructor is built.
 */
#include "gvkit/GVQuorvex/Quorvex.hpp"

#include "gvkit/GVDevices.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

std::shared_ptr<Quorvex> Quorvex::publish(std::string userAgent) {
    auto host = std::make_shared<Quorvex>(std::move(userAgent));
    setGlobal("Quorvex", host);
    return host;
}

void Quorvex::choosePlatform() {
    platform_ = GVDevices::has("android") ? PLATFORM_ANDROID : PLATFORM_IOS;
}

std::string Quorvex::viewportMetaTagForPlatform() {
    std::string content;
    if (GVDevices::has("android")) {
        content = "width=320; initial-scale=1; minimum-scale=1; maximum-scale=2; user-scalable=0;";
    } else if (GVDevices::has("iPad")) {
        // 1 over the content scale (content units per device pixel) is the pixels per unit.
        double scale = platform::Runtime::current().service<platform::Stage>().metrics().pixelScale;
        // A scale above 4 is halved: 6 becomes 3, while 4 stays 4. The result serves as initial,
        // minimum and maximum scale alike, which leaves no room to zoom.
        if (scale > 4) scale /= 2;
        const std::string s = formatNumber(scale);
        content = "width=320; initial-scale=" + s + "; minimum-scale=" + s +
                  "; maximum-scale=" + s + "; user-scalable=0;";
    } else {
        content = "width=320; user-scalable=0;";
    }
    return "<meta name=\"viewport\" content=\"" + content + "\"/>";
}

}  // namespace gv
