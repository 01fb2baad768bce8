#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How costly a selector is to match: the page renderer looks for ancestors (and earlier
// siblings) again for every combination, so its work grows with the depth of the tree to the
// power of these counts.
struct SelectorCost {
    int descendants = 0;      // "a b"
    int generalSiblings = 0;  // "a ~ b"
};

// A style sheet as the page renderer gets it: only well-formed rules, each selector of bounded
// complexity, one rule a line; and the cost of each selector kept.
struct CheckedStyleSheet {
    std::string text;
    std::vector<SelectorCost> selectors;
};

// Reads a style sheet and writes back the rules that the renderer may apply: comments go;
// "@media" blocks keep their rules; other at-rules, rules whose selector or block is malformed
// and selectors with more than `maxCombinators` descendant and general-sibling combinators (or
// over 200 bytes) are left out; "!important" goes, so that the user-agent sheet's important
// rules hold.
CheckedStyleSheet checkStyleSheet(std::string_view css, int maxCombinators = 2);

}  // namespace platform
