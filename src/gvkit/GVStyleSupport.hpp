#pragma once

#include <exception>
#include <string>

#include "gvkit/GVStyle.hpp"
#include "platform/core/Errors.hpp"

namespace gv {

// The defaults tables of GVStyle's constructors, made once when the module loads: a table in them
// (a tile's empty descriptor, a box's inset) is shared by everything built without that key.
struct GVStyle::Defaults {
    TablePtr text;
    TablePtr updatableText;
    TablePtr tiledImage;
    TablePtr tiledSprite;
    TablePtr gradient;
    TablePtr background;
    TablePtr border;
    TablePtr box;
    TablePtr boxStyle;
    TablePtr holder;
    TablePtr holderStyle;
    TablePtr button;
    TablePtr stateButton;
    TablePtr header;
    TablePtr headerStyle;
};

// The module's messages.
inline constexpr const char* kStyleModule = "GVStyle";

// A colour list as the display layer takes it; white where a component is missing.
platform::Colour styleColour(const Value& colour);
// Colours a text of the toolkit: a plain or auto-aligned text, or the main copy of a shadow text.
void colourText(platform::DisplayObject& text, const Value& colour);
// Puts an object on the stage unless it already has a parent, as the display layer's own
// constructors do.
void putOnStage(const platform::DisplayObjectPtr& object);

// Runs the maker of a constructor's part (a tile, a border piece, a background); an error it
// raises, or a part that makes nothing, becomes the constructor's error (`failure`, ending in a
// line break) followed by the inner text.
template <class Make>
platform::DisplayObjectPtr madeOrFail(const std::string& failure, Make make) {
    platform::DisplayObjectPtr made;
    try {
        made = make();
    } catch (const std::exception& error) {
        throw AssertionError(failure + error.what());
    }
    if (!made) throw AssertionError(failure + "descriptor makes no image");
    return made;
}

}  // namespace gv
