// The level-file reader: whatever a level file holds, linking it either links or skips each part
// with a warning; it never fails, every link it makes joins two item tables both ways, and a
// level is linked once however often it is read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gvkit/GVDameReader.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Json.hpp"

namespace {

struct LinkCount {
    std::size_t entries = 0;
    std::size_t items = 0;  // entries that are tables
};

// The entries of the named list of every item of the level.
LinkCount countLinks(const gv::TablePtr& level, const char* name) {
    LinkCount count;
    const auto layers = level->table("layers");
    if (!layers) return count;
    for (std::size_t l = 1; l <= layers->length(); ++l) {
        const auto layer = layers->at(l).toTable();
        const auto items = layer ? layer->table("items") : nullptr;
        if (!items) continue;
        for (std::size_t i = 1; i <= items->length(); ++i) {
            const auto item = items->at(i).toTable();
            const auto list = item ? item->table(name) : nullptr;
            if (!list) continue;
            count.entries += list->length();
            for (std::size_t k = 1; k <= list->length(); ++k) {
                if (list->at(k).isTable()) ++count.items;
            }
        }
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's warnings are expected here; keep the run quiet.
    platform::setConsoleSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = gv::json::decode(text);
    if (!value || !value->isTable()) return 0;
    const auto level = value->asTable();
    // Items of the file may already carry lists of these names; only what linking adds counts.
    const auto toBefore = countLinks(level, "linksTo");
    const auto fromBefore = countLinks(level, "linksFrom");
    {
        // A reader of its own, so that the links it makes go with it.
        gv::GVDameReader reader;
        reader.link(level);
        const auto to = countLinks(level, "linksTo");
        const auto from = countLinks(level, "linksFrom");
        const std::size_t added = to.items - toBefore.items;
        // Each link is recorded at both ends, and always names an item.
        if (from.items - fromBefore.items != added) std::abort();
        if (to.entries - toBefore.entries != added) std::abort();
        reader.link(level);
        if (countLinks(level, "linksTo").items != to.items) std::abort();  // once
    }
    return 0;
}
