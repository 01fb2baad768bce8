#pragma once

#include <string_view>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace zorvane {

// The module `config`: the content settings, published as the global `application`.
//
//   application = {
//       content = {
//           width = 320, height = 480,     -- the content area, in portrait terms
//           orientation = "landscape",     -- so every screen lays out a stage 480 x 320
//           scale = "letterbox",           -- scaled to fit whole; the margins stay visible
//           xAlign = "center", yAlign = "center",
//           fps = 60,
//           imageSuffix = { ["-ipad"] = 1.5, ["-ipadhd"] = 4 },  -- from that device scale on,
//                                          -- ascending: the last suffix reached wins
//           bgWidth = 512, bgHeight = 384, -- the size of every full-screen background picture
//       },
//       notification = { iphone = { types = { "badge", "sound", "alert" } } },
//   }
//
// The same values are C++ constants here for code that needs them at compile time.
class Config : public gv::Module {
public:
    static constexpr int contentWidth = 320;
    static constexpr int contentHeight = 480;
    static constexpr int stageWidth = contentHeight;
    static constexpr int stageHeight = contentWidth;
    static constexpr std::string_view orientation = "landscape";
    static constexpr std::string_view scale = "letterbox";
    static constexpr std::string_view alignment = "center";
    static constexpr int fps = 60;
    static constexpr std::string_view doubleImageSuffix = "-ipad";
    static constexpr double doubleImageScale = 1.5;
    static constexpr std::string_view quadImageSuffix = "-ipadhd";
    static constexpr double quadImageScale = 4;
    static constexpr int bgWidth = 512;
    static constexpr int bgHeight = 384;

    // A new record of the content settings, built from the constants above.
    static gv::TablePtr application();

    // Publishes `application`.
    Config();
};

}  // namespace zorvane
