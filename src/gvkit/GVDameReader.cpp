/*
 * Loads a level table through require and turns its list of links into direct references between
 * items. link first indexes the items of the layers by linkId, then walks the links and joins the
 * two items of each. Levels and items are remembered by weak pointers: the former keep a level
 * from being linked twice, the latter let the destructor take the link lists off again. Faulty
 * entries are reported and skipped, so the rest of the level is still linked.
 */
#include "gvkit/GVDameReader.hpp"

#include <exception>
#include <unordered_map>

#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVDameReader";
constexpr const char* kOperation = "readFile";

std::string describeId(const Value& id) {
    return id.isString() ? "\"" + id.asString() + "\"" : id.describe();
}

// The problems of one level, printed as warnings up to a limit.
class Problems {
public:
    // Counts past the limit without printing, so that the destructor can give the remainder. If
    // the limit were 5, eight problems would print five warnings and then "3 more problems".
    void report(const std::string& what) {
        if (++count_ <= GVDameReader::kMaxWarnings) warn(kModule, kOperation, what);
    }
    // Printing the remainder here covers both ways out of link, including the early return for a
    // level without links.
    ~Problems() {
        if (count_ > GVDameReader::kMaxWarnings) {
            warn(kModule, kOperation,
                 std::to_string(count_ - GVDameReader::kMaxWarnings) + " more problems");
        }
    }

private:
    int count_ = 0;
};

// A list field of the level, or nothing (reported when it is there but no table).
TablePtr listField(const TablePtr& level, const char* name, Problems& problems) {
    const Value value = level->get(name);
    if (value.isNil()) return nullptr;
    if (!value.isTable()) {
        problems.report(std::string(name) + " is not a list");
        return nullptr;
    }
    return value.asTable();
}

// The item's list of that name, made when the item has none.
TablePtr linkList(const TablePtr& item, const char* name) {
    if (auto list = item->table(name)) return list;
    auto list = Table::make();
    item->set(name, Value(list));
    return list;
}

}  // namespace

// Joined items own each other: the source's `linksTo` holds the target and the target's
// `linksFrom` holds the source. Clearing both fields breaks these cycles so that the items can be
// freed, and it also means that a level loses its links when its reader goes. An item in several
// links is cleared more than once, which changes nothing.
GVDameReader::~GVDameReader() {
    for (const auto& weak : linkedItems_) {
        if (const auto item = weak.lock()) {
            item->set("linksTo", Value());
            item->set("linksFrom", Value());
        }
    }
}

TablePtr GVDameReader::readFile(const std::string& path) {
    Value loaded;
    try {
        loaded = platform::require(path);
    } catch (const std::exception& e) {
        // Without the resolver in front, the platform's loader raises its error itself.
        platform::print(e.what());
        return nullptr;
    }
    if (loaded.isNil()) return nullptr;  // the resolver has printed why
    const auto level = loaded.toTable();
    if (!level) {
        warn(kModule, kOperation, "level '" + path + "' is not a table");
        return nullptr;
    }
    link(level);
    return level;
}

bool GVDameReader::isLinked(const TablePtr& level) const {
    for (const auto& weak : linkedLevels_) {
        // Compares identity, so an equal copy of a level counts as another one. An expired entry
        // locks to null and can't match, as link turns away a null level first.
        if (weak.lock() == level) return true;
    }
    return false;
}

void GVDameReader::link(const TablePtr& level) {
    // Linking the same table again would append every pair a second time.
    if (!level || isLinked(level)) return;
    std::erase_if(linkedLevels_, [](const auto& weak) { return weak.expired(); });
    // Recorded before the passes, so a level with faulty entries counts as linked too and its
    // problems are not reported again.
    linkedLevels_.push_back(level);
    Problems problems;

    // Every item with a link identifier; a later item of the same identifier replaces an earlier.
    std::unordered_map<Value, TablePtr, ValueHash> items;
    if (const auto layers = listField(level, "layers", problems)) {
        for (std::size_t l = 1; l <= layers->length(); ++l) {
            const auto layer = layers->at(l).toTable();
            const auto list = layer ? layer->table("items") : nullptr;
            if (!list) {
                problems.report("layer " + std::to_string(l) + " has no list of items");
                continue;
            }
            for (std::size_t i = 1; i <= list->length(); ++i) {
                const auto item = list->at(i).toTable();
                const std::string where =
                    "item " + std::to_string(i) + " of layer " + std::to_string(l);
                if (!item) {
                    problems.report(where + " is not a table");
                    continue;
                }
                const Value id = item->get("linkId");
                if (id.isNil()) continue;
                if (!id.isNumber() && !id.isString()) {
                    problems.report(where + " has a linkId that is neither a number nor a text");
                    continue;
                }
                items[id] = item;
            }
        }
    }

    // Runs after the index is complete, so a link may join items of different layers whatever
    // their order.
    const auto links = listField(level, "links", problems);
    if (!links) return;
    for (std::size_t k = 1; k <= links->length(); ++k) {
        const auto link = links->at(k).toTable();
        const std::string where = "link " + std::to_string(k);
        if (!link) {
            problems.report(where + " is not a table");
            continue;
        }
        const auto from = items.find(link->get("from"));
        const auto to = items.find(link->get("to"));
        if (from == items.end() || to == items.end()) {
            // When both ends are unknown, only `from` is named. A link lacking an end also lands
            // here, because nil is never a key of the index.
            const Value missing = from == items.end() ? link->get("from") : link->get("to");
            problems.report(where + " names no item with linkId " + describeId(missing));
            continue;
        }
        // A link from 1 to 2 puts item 2 in the `linksTo` of item 1, and item 1 in the `linksFrom`
        // of item 2. A link given twice leaves two entries in each list.
        linkList(from->second, "linksTo")->append(Value(to->second));
        linkList(to->second, "linksFrom")->append(Value(from->second));
        linkedItems_.push_back(from->second);
        linkedItems_.push_back(to->second);
    }
}

}  // namespace gv
