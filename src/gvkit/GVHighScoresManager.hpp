#pragma once

#include <memory>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVSettingsFile;

// Score lists per category, kept in the settings under "kHighScoresSettingsKey": the most recent
// scores (most recent first) and the best ones in the category's order, both cut to its `size`.
// Each new score is posted to the category's leaderboard through the global `GVGameNetwork`.
// Categories come from `categories` of `configGVHighScoresManager` ({sort, size, initialScores,
// leaderboard}); a category it lacks sorts descending and keeps 10. Loading it publishes the
// globals kSortAscending, kSortDescending and kHighScoresSettingsKey.
class GVHighScoresManager : public Module {
public:
    static constexpr const char* kSettingsKey = "kHighScoresSettingsKey";
    static constexpr const char* kSortAscending = "kSortAscending";
    static constexpr const char* kSortDescending = "kSortDescending";

    static std::shared_ptr<GVHighScoresManager> load();

    void init();
    // {scores, highScores} of the category, made on first use.
    TablePtr getInfoForCategory(const Value& category);
    TablePtr getScoresForCategory(const Value& category);
    TablePtr getHighScoresForCategory(const Value& category);
    void addScoreToCategory(const Value& category, const Value& score);

private:
    TablePtr all();
    static TablePtr categoryConfig(const Value& category);
    static void sortScores(const TablePtr& scores, const Value& order);

    std::shared_ptr<GVSettingsFile> settings_;
};

}  // namespace gv
