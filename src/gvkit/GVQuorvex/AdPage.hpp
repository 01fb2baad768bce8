#pragma once

#include <string>
#include <string_view>

namespace gv {

// The size of a script adapter's banner, in content units.
inline constexpr double kScriptAdWidth = 320;
inline constexpr double kScriptAdHeight = 50;

// The two rules that centre an ad in its 320 x 50 container: `#adContainer` as a middle-aligned
// table cell of the ad's size and `#adContainer img` fitted and centred inside it.
std::string adStyleBlock();

// Puts the style block into a page: inside its last text/css style element, else in a style
// element of its own at the end of its head; a page with neither is left as it is.
std::string insertStyleBlock(std::string_view page);

// The page of an ad made of a picture and the address it links to, style block included.
std::string imageLinkPage(std::string_view imageUrl, std::string_view adUrl,
                          std::string_view viewportTag);

}  // namespace gv
