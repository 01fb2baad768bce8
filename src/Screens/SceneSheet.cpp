/*
 * Gathers a menu scene's building material: finds the library and the style through the module
 * loader, then makes the image sheet. Both are checked before use, so an absent one raises an
 * error naming the scene.
 */
#include "Screens/SceneSheet.hpp"

#include "Constants.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/Require.hpp"

namespace zorvane {

SceneSheet SceneSheet::load(const char* scene, const std::string& picture,
                            const gv::Value& descriptor) {
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    const auto style = platform::requireAs<Style>(std::string(screensPath) + "Style");
    gv::check(util && style, scene, "create", "GVUtil and Style must be available");
    auto [sheet, info] = util->newImageSheet(gv::Value(picture), descriptor);
    return {style, std::move(sheet), std::move(info)};
}

}  // namespace zorvane
