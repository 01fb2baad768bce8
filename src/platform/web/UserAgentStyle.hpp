#pragma once

namespace platform {

// The style sheet every page is laid out over, before its own styles: the usual display of each
// element, margins, headings, lists, links and tables. What the renderer does not offer (scripts,
// forms, frames, embedded objects) is not displayed.
const char* userAgentStyleSheet();

}  // namespace platform
