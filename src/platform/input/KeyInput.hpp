#pragma once

#include <string>

namespace platform {

class Runtime;

// Key events {name = "key", phase = "down" | "up", keyName, isShiftDown, isCtrlDown, isAltDown}
// go to every "key" listener of the runtime; the key counts as handled when any returned true.
struct KeyPress {
    std::string phase;
    std::string keyName;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

bool deliverKey(Runtime& runtime, const KeyPress& key);

// The platform's name for a key of the keyboard: Escape is the back key ("back"), letters and
// digits are themselves in lower case, others lower-case SDL names ("space", "left", "return").
std::string keyNameForSdlKey(int sdlKeycode);

}  // namespace platform
