#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Table.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Group.hpp"

// What the menu scenes ask of the scene manager and the analytics service, in one place. An
// empty effect shows the scene at once; an absent time takes the scene manager's default.
namespace zorvane::navigation {

void gotoScene(std::string_view scene, std::string_view effect = "",
               std::optional<double> time = std::nullopt, const gv::TablePtr& params = nullptr);
// A modal overlay over the current scene, replacing the one shown.
void showOverlay(std::string_view overlay, std::string_view effect = "",
                 std::optional<double> time = std::nullopt);
void hideOverlay(std::string_view effect = "", std::optional<double> time = std::nullopt);

// Logs a named event; nothing while the analytics service is not published.
void logEvent(const std::string& name, const gv::TablePtr& parameters = nullptr);

// Makes the object take every touch and tap, so nothing beneath it reacts.
void swallowTouches(platform::DisplayObject& object);
// An overlay's full-screen picture, put in the view and taking every touch; none when the
// picture is missing.
platform::DisplayObjectPtr addBackdrop(const platform::GroupPtr& view, const std::string& file);

}  // namespace zorvane::navigation
