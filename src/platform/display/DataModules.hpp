#pragma once

#include <optional>
#include <string>

#include "platform/core/Value.hpp"

namespace platform {

class Runtime;

// Data modules are JSON files of the resource folder named by their dotted path:
// "assets.ScreenGame.Enemies-sheet" is assets/ScreenGame/Enemies-sheet.json. A record with a
// `sheet` (a sprite-sheet descriptor) also gets the operations `getSheet` () -> the sheet and
// `getFrameIndex` (name) -> the frame's index or nothing; both accept the record as a first
// argument too.
void installDataModuleReader(Runtime& runtime);

// Reads one data module; nothing when there is no such file. A file that is not valid JSON is an
// error (std::runtime_error) with the file's name and the reason.
std::optional<gv::Value> readDataModule(Runtime& runtime, const std::string& name);

}  // namespace platform
