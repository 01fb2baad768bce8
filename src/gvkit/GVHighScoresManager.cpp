/*
 * Keeps two lists per category in the settings, one by recency and one by rank, and posts new
 * scores to a leaderboard. Reads and writes go through all(), which first makes sure the stored
 * table exists, and getInfoForCategory, which builds a category from its initial scores on first
 * use. addScoreToCategory posts the score, updates both lists and saves. The configuration is
 * looked up afresh for each of these steps, so sort order and size are not stored with the scores.
 */
#include "gvkit/GVHighScoresManager.hpp"

#include "gvkit/GVGameNetwork.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVHighScoresManager";

void cutTo(const TablePtr& list, double size) {
    // Drops entries from the end, so the list must already be in its final order. The size may be
    // fractional or negative: 2.5 leaves 2 entries, and -1 empties the list, where the length test
    // ends the loop.
    while (static_cast<double>(list->length()) > size && list->length() > 0) {
        list->removeAt(list->length());
    }
}

}  // namespace

std::shared_ptr<GVHighScoresManager> GVHighScoresManager::load() {
    auto module = std::make_shared<GVHighScoresManager>();
    module->settings_ = requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>();
    setGlobal("kSortAscending", kSortAscending);
    setGlobal("kSortDescending", kSortDescending);
    setGlobal("kHighScoresSettingsKey", kSettingsKey);
    return module;
}

void GVHighScoresManager::init() {
    check(settings_ != nullptr, kModule, "init", "GVSettingsFile not found!");
    // Written only when no table is stored, so calling init again keeps existing scores.
    if (!settings_->read(kSettingsKey).isTable()) settings_->write(kSettingsKey, Table::make());
}

TablePtr GVHighScoresManager::all() {
    init();
    return settings_->read(kSettingsKey).toTable();
}

TablePtr GVHighScoresManager::categoryConfig(const Value& category) {
    const auto config = globalTable("configGVHighScoresManager");
    check(config != nullptr, kModule, "getInfoForCategory", "configGVHighScoresManager not found!");
    const auto categories = config->table("categories");
    auto entry = categories ? categories->table(category) : nullptr;
    if (!entry) entry = Table::make();
    // Missing fields are filled into the configuration's own entry. A category that is not
    // configured gets a new table on each call, which is not added to the configuration.
    return GVTable::insertDefaultKeys(
        entry,
        Table::of({{"sort", kSortDescending}, {"size", 10}, {"initialScores", Table::make()}}));
}

void GVHighScoresManager::sortScores(const TablePtr& scores, const Value& order) {
    GVTable::Comparator before;
    if (order == Value(kSortDescending)) {
        // Descending is the same comparison with its arguments swapped, rather than negated, so
        // equal scores come before each other in neither order.
        before = [](const Value& a, const Value& b) { return GVTable::lessThan(b, a); };
    } else if (order == Value(kSortAscending)) {
        before = [](const Value& a, const Value& b) { return GVTable::lessThan(a, b); };
    } else if (order.isFunction()) {
        // A function serves scores that are tables, where the caller decides which field ranks
        // them; it returns true when its first argument goes first.
        before = [order](const Value& a, const Value& b) { return order.call({a, b}).truthy(); };
    } else {
        fail("GVHighScoreManager", "sortScore",
             std::string("function expected got ") + order.kindName() + " instead");
    }
    GVTable::quicksort(scores, std::nullopt, std::nullopt, before);
}

TablePtr GVHighScoresManager::getInfoForCategory(const Value& category) {
    const auto scores = all();
    if (auto info = scores->table(category)) return info;
    const auto config = categoryConfig(category);
    const auto initial = config->table("initialScores");
    // Two separate copies, so sorting the best list disturbs neither the recent list nor the
    // configured initial scores.
    auto recent = initial ? GVTable::copy(initial) : Table::make();
    auto best = initial ? GVTable::copy(initial) : Table::make();
    sortScores(best, config->get("sort"));
    auto info = Table::of({{"scores", recent}, {"highScores", best}});
    scores->set(category, info);
    settings_->save();
    return info;
}

TablePtr GVHighScoresManager::getScoresForCategory(const Value& category) {
    const auto list = getInfoForCategory(category)->table("scores");
    return list ? list : Table::make();
}

TablePtr GVHighScoresManager::getHighScoresForCategory(const Value& category) {
    const auto list = getInfoForCategory(category)->table("highScores");
    return list ? list : Table::make();
}

void GVHighScoresManager::addScoreToCategory(const Value& category, const Value& score) {
    const auto config = categoryConfig(category);
    // Posted first, through the game network published at this moment.
    const Value board = config->get("leaderboard");
    if (!board.isNil()) {
        if (auto network = global<GVGameNetwork>("GVGameNetwork")) {
            // The leaderboard is either a plain id or a table {id, key}, where key names the field
            // of the score table to post. With key "points", a score {points = 70} posts 70. A
            // value that is not a number posts as 0.
            if (const auto record = board.toTable()) {
                const auto scoreRecord = score.toTable();
                const Value posted = scoreRecord ? scoreRecord->get(record->get("key")) : Value();
                network->postHighScore(record->get("id"), posted.toNumber().value_or(0));
            } else {
                network->postHighScore(board, score.toNumber().value_or(0));
            }
        }
    }
    const auto info = getInfoForCategory(category);
    const double size = config->numberOr("size", 10);
    auto recent = info->table("scores");
    if (!recent) recent = Table::make();
    recent->insertAt(1, score);
    cutTo(recent, size);
    auto best = info->table("highScores");
    if (!best) best = Table::make();
    best->append(score);
    // Sorted before it is cut, so the worst score drops out and not the newest. With size 3 and
    // descending order, adding 80 to 90, 70, 50 gives 90, 80, 70, 50 and then 90, 80, 70.
    sortScores(best, config->get("sort"));
    cutTo(best, size);
    // Put back because either list may be a new table made above when the stored one was missing.
    info->set("scores", recent);
    info->set("highScores", best);
    all()->set(category, info);
    settings_->save();
}

}  // namespace gv
