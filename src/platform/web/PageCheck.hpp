#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the page renderer agrees to lay out. Its layout time grows quickly with nesting (each
// nested table multiplies it several times over), so pages beyond these are refused whole.
struct PageLimits {
    std::size_t maxBytes = 128 * 1024;
    int maxDepth = 64;
    std::size_t maxNodes = 4000;
    // Boxes displayed as tables inside one another, after styles apply.
    int maxTableNesting = 4;
};

// Checks the page's size and its parsed tree (depth and number of nodes, the implied html, head
// and body included). Nothing when it may be laid out, else the reason.
std::optional<std::string> checkPageSource(std::string_view html, const PageLimits& limits = {});

}  // namespace platform
