#include "platform/web/PageCheck.hpp"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/web/StyleSheetCheck.hpp"
#include "platform/web/UserAgentStyle.hpp"

namespace platform {

namespace {

// Every block the parser takes, so the whole tree can be let go without the parser's own
// (recursive) teardown: the tree being checked may be thousands of levels deep.
class ParseMemory {
public:
    ParseMemory() = default;
    ParseMemory(const ParseMemory&) = delete;
    ParseMemory& operator=(const ParseMemory&) = delete;
    ~ParseMemory() {
        for (void* block : blocks_) std::free(block);
    }

    static void* allocate(void* self, std::size_t size) {
        void* block = std::malloc(size == 0 ? 1 : size);
        if (block) static_cast<ParseMemory*>(self)->blocks_.insert(block);
        return block;
    }
    static void release(void* self, void* block) {
        if (!block) return;
        if (static_cast<ParseMemory*>(self)->blocks_.erase(block) > 0) std::free(block);
    }

private:
    std::unordered_set<void*> blocks_;
};

const GumboVector* childrenOf(const GumboNode* node) {
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
        return &node->v.element.children;
    }
    if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
    return nullptr;
}

std::string number(std::size_t n) {
    return std::to_string(n);
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where the end tag of a raw-text element (one whose content is text, not tags) begins, or the
// end of the page.
std::size_t endOfRawText(std::string_view html, std::size_t from, std::string_view name) {
    for (auto at = html.find("</", from); at != std::string_view::npos;
         at = html.find("</", at + 2)) {
        if (at + 2 + name.size() > html.size()) break;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = lower(html[at + 2 + i]) == name[i];
        }
        if (same) return at;
    }
    return html.size();
}

// The start tags of the page outside comments and raw text, counted up to `enough`. The parser
// spends time in proportion to the tags times the depth of the open elements, so a page with
// more tags than the tree may hold nodes is refused before it is parsed.
std::size_t countStartTags(std::string_view html, std::size_t enough) {
    static constexpr std::string_view kRawText[] = {"script",  "style",    "textarea",
                                                    "title",   "xmp",      "iframe",
                                                    "noembed", "noframes", "plaintext"};
    std::size_t count = 0;
    std::size_t at = 0;
    while (count <= enough && (at = html.find('<', at)) != std::string_view::npos) {
        if (html.substr(at, 4) == "<!--") {
            const auto end = html.find("-->", at + 4);
            at = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        ++at;
        if (at >= html.size() || !isLetter(html[at])) continue;
        ++count;
        std::string name;
        while (at < html.size() && name.size() < 16 &&
               (isLetter(html[at]) || std::isdigit(static_cast<unsigned char>(html[at])))) {
            name += lower(html[at++]);
        }
        for (const auto raw : kRawText) {
            if (name == raw) {
                at = raw == "plaintext" ? html.size() : endOfRawText(html, at, raw);
                break;
            }
        }
    }
    return count;
}

// What the renderer's time goes into, in nanoseconds of this machine (measured on pages made to
// stress each part). Reading and styling: every element (looking up inherited properties walks
// its ancestors), every word and space of a text, and every selector tried on every element (a
// combinator looks for ancestors or earlier siblings again for each combination). Laying out:
// every box, by its depth and the tables around it.
constexpr double kElementNs = 12000;
constexpr double kElementDepthNs = 400;
constexpr double kTextPieceNs = 1000;
constexpr double kTextPieceDepthNs = 30;
constexpr double kSelectorStepNs = 28;
constexpr double kBoxNs = 300;
constexpr double kBoxDepthNs = 16;
constexpr double kTableFactor = 2.5;

// What the walk of the parsed tree finds: the elements (depth and number of siblings), the
// texts' pieces and the style sheets with where their text lies in the page.
struct TreeSummary {
    struct Element {
        int depth;
        std::size_t siblings;
    };
    // A part of the page the renderer gets otherwise: a style sheet (cleaned) or the root's
    // start tag (without attributes: the root's look is the user agent's).
    struct Rewrite {
        std::size_t offset;
        std::size_t length;
        bool sheet;
    };
    std::vector<Element> elements;
    double textWork = 0;
    std::vector<Rewrite> rewrites;
};

// The words and the spaces between them: the renderer makes one box of each.
std::size_t textPieces(std::string_view text) {
    std::size_t pieces = 0;
    bool lastSpace = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (i == 0 || space != lastSpace) ++pieces;
        lastSpace = space;
    }
    return pieces;
}

bool isRawTextParent(const GumboNode* node) {
    if (!node || node->type != GUMBO_NODE_ELEMENT) return false;
    switch (node->v.element.tag) {
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_TITLE:
        case GUMBO_TAG_TEXTAREA:
        case GUMBO_TAG_XMP:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_NOEMBED:
        case GUMBO_TAG_NOFRAMES:
            return true;
        default:
            return false;
    }
}

// How many ways `k` ancestors can be chosen among `depth`, for the k of a selector (at most 2).
double combinations(double depth, int k) {
    if (k <= 0) return 1;
    if (k == 1) return depth;
    return depth * (depth - 1) / 2;
}

double styleWork(const TreeSummary& tree, const std::vector<SelectorCost>& selectors) {
    // Selectors grouped by their combinators: few kinds, many selectors.
    double groups[3][3] = {};
    for (const auto& s : selectors) {
        groups[std::min(s.descendants, 2)][std::min(s.generalSiblings, 2)] += 1;
    }
    double work = tree.textWork;
    for (const auto& e : tree.elements) {
        const double depth = e.depth;
        work += kElementNs + kElementDepthNs * depth;
        const double siblings = static_cast<double>(e.siblings);
        for (int d = 0; d < 3; ++d) {
            for (int g = 0; g < 3; ++g) {
                if (groups[d][g] == 0) continue;
                const double steps = combinations(depth, d) * (g == 0   ? 1
                                                               : g == 1 ? siblings
                                                                        : siblings * siblings);
                work += groups[d][g] * steps * kSelectorStepNs;
            }
        }
    }
    return work;
}

const std::vector<SelectorCost>& userAgentSelectors() {
    static const std::vector<SelectorCost> selectors =
        checkStyleSheet(userAgentStyleSheet(), 2).selectors;
    return selectors;
}

}  // namespace

double layoutWorkMs(int depth, int tableDepth) {
    return (kBoxNs + kBoxDepthNs * depth) * std::pow(kTableFactor, tableDepth) / 1e6;
}

std::optional<std::string> checkPageSource(std::string_view html, const PageLimits& limits,
                                           PreparedPage* prepared) {
    if (html.size() > limits.maxBytes) {
        return "larger than " + number(limits.maxBytes / 1024) + " KiB";
    }
    if (countStartTags(html, limits.maxNodes) > limits.maxNodes) {
        return "more than " + number(limits.maxNodes) + " nodes";
    }
    ParseMemory memory;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &ParseMemory::allocate;
    options.deallocator = &ParseMemory::release;
    options.userdata = &memory;
    options.max_errors = 0;
    const GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    if (!output) return "not a page";

    // Depth first with a stack of its own: depth counts elements from the document's root.
    struct Visit {
        const GumboNode* node;
        int depth;
        std::size_t siblings;
    };
    std::vector<Visit> stack{{output->document, 0, 1}};
    std::size_t nodes = 0;
    TreeSummary tree;
    while (!stack.empty()) {
        const Visit visit = stack.back();
        stack.pop_back();
        if (++nodes > limits.maxNodes + 1) {  // the document node itself is not counted
            return "more than " + number(limits.maxNodes) + " nodes";
        }
        if (visit.depth > limits.maxDepth) {
            return "deeper than " + std::to_string(limits.maxDepth) + " levels";
        }
        const GumboNode* node = visit.node;
        const auto within = [&](const GumboStringPiece& piece) {
            return piece.data >= html.data() &&
                   piece.data + piece.length <= html.data() + html.size();
        };
        const auto offsetOf = [&](const GumboStringPiece& piece) {
            return static_cast<std::size_t>(piece.data - html.data());
        };
        if (node->type == GUMBO_NODE_ELEMENT) {
            tree.elements.push_back({visit.depth, visit.siblings});
            const GumboStringPiece& tag = node->v.element.original_tag;
            if (node->v.element.tag == GUMBO_TAG_HTML && tag.length > 0 && within(tag)) {
                tree.rewrites.push_back({offsetOf(tag), tag.length, false});
            }
        } else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
                   node->type == GUMBO_NODE_CDATA) {
            const GumboStringPiece& source = node->v.text.original_text;
            if (node->parent && node->parent->type == GUMBO_NODE_ELEMENT &&
                node->parent->v.element.tag == GUMBO_TAG_STYLE && within(source)) {
                tree.rewrites.push_back({offsetOf(source), source.length, true});
            } else if (!isRawTextParent(node->parent)) {
                tree.textWork += static_cast<double>(textPieces(node->v.text.text)) *
                                 (kTextPieceNs + kTextPieceDepthNs * visit.depth);
            }
        }
        if (const GumboVector* children = childrenOf(node)) {
            for (unsigned i = 0; i < children->length; ++i) {
                stack.push_back({static_cast<const GumboNode*>(children->data[i]), visit.depth + 1,
                                 children->length});
            }
        }
    }

    // The page's style sheets as the renderer will get them, and what applying them costs.
    std::sort(tree.rewrites.begin(), tree.rewrites.end(),
              [](const auto& a, const auto& b) { return a.offset < b.offset; });
    std::vector<SelectorCost> selectors = userAgentSelectors();
    std::vector<std::string> replacements;
    for (const auto& rewrite : tree.rewrites) {
        if (!rewrite.sheet) {
            replacements.emplace_back("<html>");
            continue;
        }
        auto checked = checkStyleSheet(html.substr(rewrite.offset, rewrite.length),
                                       limits.maxSelectorCombinators);
        selectors.insert(selectors.end(), checked.selectors.begin(), checked.selectors.end());
        replacements.push_back(std::move(checked.text));
    }
    const double work = styleWork(tree, selectors) / 1e6;
    if (work > limits.maxWorkMs) return "too much work to lay out";
    if (prepared) {
        // Replaced from the last to the first, so that the offsets before stay right.
        std::string page(html);
        for (std::size_t i = tree.rewrites.size(); i-- > 0;) {
            page.replace(tree.rewrites[i].offset, tree.rewrites[i].length, replacements[i]);
        }
        prepared->html = std::move(page);
        prepared->styleWorkMs = work;
    }
    return std::nullopt;
}

}  // namespace platform
