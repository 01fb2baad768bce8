#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Module.hpp"

namespace zorvane {

// The best score of each mode, kept in the settings under "kHighscoresSettingsKey" as a record
// of category to score, and every result handed to the game network's board of its category.
class HighscoreManager : public gv::Module {
public:
    // Writes an empty record when the settings hold none.
    void init();
    // The stored best of the category, 0 when it has none.
    int getHighscoreForCategory(std::string_view category);
    // Posts the score to the category's board, then stores it unless it is below the best.
    void setHighscoreForCategory(std::string_view category, int score);

    // The board of a category ("highScore", "highScoreDaytime", "highScoreEndless").
    static std::optional<std::string> boardFor(std::string_view category);

private:
    static void postHighScore(const std::string& board, int score);
};

}  // namespace zorvane
