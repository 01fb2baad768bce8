#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gvkit/ImageButton.hpp"
#include "platform/display/DisplayObject.hpp"

namespace gv {

// Pieces of the library's full-screen layers (web interstitial, more-games page, house banner).

// An image of the library's own folder: `libAssetsFolder` of `configGV` followed by the name.
std::string libraryAsset(const std::string& name);

// Makes the object take every touch and tap that reaches it, so nothing beneath hears them.
void swallowTouches(const platform::DisplayObjectPtr& object);

// The image button "closeBtn": "GVClose_button.png" of the library's folder as default and
// pressed look, 44 x 44, embossed; it keeps its touches and calls `onRelease` when let go on it.
std::shared_ptr<ImageButton> newCloseButton(std::function<void()> onRelease);

}  // namespace gv
