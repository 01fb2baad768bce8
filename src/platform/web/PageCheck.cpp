#include "platform/web/PageCheck.hpp"

#include <gumbo.h>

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

}  // namespace

std::optional<std::string> checkPageSource(std::string_view html, const PageLimits& limits) {
    if (html.size() > limits.maxBytes) {
        return "larger than " + number(limits.maxBytes / 1024) + " KiB";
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
