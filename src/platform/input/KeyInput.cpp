/*
 * Passes key presses to the runtime's "key" listeners as event tables and turns SDL key codes into
 * the names those events carry.
 */
#include "platform/input/KeyInput.hpp"

#include <SDL.h>

#include "platform/core/EventListener.hpp"
#include "platform/core/TextCase.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

bool deliverKey(Runtime& runtime, const KeyPress& key) {
    auto event = gv::makeEvent("key");
    event->set("phase", key.phase);
    event->set("keyName", key.keyName);
    event->set("isShiftDown", key.shift);
    event->set("isCtrlDown", key.ctrl);
    event->set("isAltDown", key.alt);
    return runtime.events().dispatchEvent(event);
}

std::string keyNameForSdlKey(int sdlKeycode) {
    // SDL reports Android's back button as SDLK_AC_BACK, so both keys reach listeners under one
    // name.
    if (sdlKeycode == SDLK_ESCAPE || sdlKeycode == SDLK_AC_BACK) return "back";
    return lowerCase(SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode)));
}

}  // namespace platform
