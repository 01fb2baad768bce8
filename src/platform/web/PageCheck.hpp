#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the page renderer agrees to lay out. Its layout time grows quickly with nesting (each
// nested table multiplies it several times over) and with the work of applying styles (every
// selector is tried on every element, looking up its ancestors), so pages beyond these are
// refused whole.
struct PageLimits {
    std::size_t maxBytes = 128 * 1024;
    int maxDepth = 64;
    std::size_t maxNodes = 4000;
    // Boxes displayed as tables inside one another, after styles apply.
    int maxTableNesting = 4;
    // Descendant and general-sibling combinators of one selector.
    int maxSelectorCombinators = 2;
    // The estimated time to style and lay the page out, in milliseconds of this machine.
    double maxWorkMs = 100;
};

// A page as the renderer gets it: its style sheets keep only the rules it can apply at a bounded
// price, and its root no attributes; with the estimated time its styles take, in milliseconds.
struct PreparedPage {
    std::string html;
    double styleWorkMs = 0;
};

// Checks the page's size, its parsed tree (depth and number of nodes, the implied html, head
// and body included) and the work of styling it. Nothing when it may be laid out (and, with
// `prepared`, the page as the renderer gets it), else the reason.
std::optional<std::string> checkPageSource(std::string_view html, const PageLimits& limits = {},
                                           PreparedPage* prepared = nullptr);

// The estimated time to lay out one box of the styled page, in milliseconds: deeper boxes take
// longer, and each table around a box about multiplies it (its cells are measured again).
double layoutWorkMs(int depth, int tableDepth);

}  // namespace platform
