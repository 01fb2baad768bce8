#include "platform/web/PageCheck.hpp"

#include <gumbo.h>

#include <cctype>
#include <cstdlib>
#include <unordered_set>
#include <utility>
#include <vector>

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

}  // namespace

std::optional<std::string> checkPageSource(std::string_view html, const PageLimits& limits) {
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
    std::vector<std::pair<const GumboNode*, int>> stack{{output->document, 0}};
    std::size_t nodes = 0;
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (++nodes > limits.maxNodes + 1) {  // the document node itself is not counted
            return "more than " + number(limits.maxNodes) + " nodes";
        }
        if (depth > limits.maxDepth)
            return "deeper than " + std::to_string(limits.maxDepth) + " levels";
        if (const GumboVector* children = childrenOf(node)) {
            for (unsigned i = 0; i < children->length; ++i) {
                stack.emplace_back(static_cast<const GumboNode*>(children->data[i]), depth + 1);
            }
        }
    }
    return std::nullopt;
}

}  // namespace platform
