#pragma once

#include <memory>
#include <string>

#include "Screens/Style.hpp"
#include "platform/core/Table.hpp"
#include "platform/core/Value.hpp"
#include "platform/display/ImageSheet.hpp"

namespace zorvane {

// What a menu scene builds its content from: the game's style and the scene's image sheet.
struct SceneSheet {
    std::shared_ptr<Style> style;
    platform::ImageSheetPtr sheet;
    gv::TablePtr info;

    // Loads the picture with its descriptor (a table, or the module path of one). The scene's
    // name heads the error raised when the library or the style is not available.
    static SceneSheet load(const char* scene, const std::string& picture,
                           const gv::Value& descriptor);
};

}  // namespace zorvane
