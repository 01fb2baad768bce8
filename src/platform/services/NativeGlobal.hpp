#pragma once

#include "platform/core/Table.hpp"

namespace platform {

// The global `native`: the platform's native views as functions, published (or completed)
// when absent.
//   showWebPopup(x, y, width, height, address, options)  or  showWebPopup(address, options)
//     opens the web popup at a rectangle of content units (the whole visible area without one);
//     options: baseUrl (the folder path that file names are found in), hasBackground (true),
//     autoCancel (true) and urlRequest, a listener called with {name = "urlRequest", url} for
//     every link tapped, whose true answer lets the link load.
//   cancelWebPopup() closes it.
//   newWebView(x, y, width, height) gives a web view (platform::WebView) at that rectangle of
//     content units, in the native layer.
gv::TablePtr nativeGlobal();

}  // namespace platform
