/*
 * Keeps one best score per category in a table inside the settings document and hands results to
 * the leaderboards. The document and the game network are looked up afresh on each use, and a call
 * that finds one of them absent skips that part of its work. A new result is posted before it is
 * compared with the stored best, so lower scores reach the board too.
 */
#include "HighscoreManager.hpp"

#include <cmath>

#include "Constants.hpp"
#include "gvkit/GVGameNetwork.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/WholeNumber.hpp"

namespace zorvane {

namespace {

std::shared_ptr<gv::GVSettingsFile> settings() {
    return gv::global<gv::GVSettingsFile>("GVSettings");
}

}  // namespace

std::optional<std::string> HighscoreManager::boardFor(std::string_view category) {
    if (category == kHighscoreCategory) return std::string(kLeaderboardAllHighscores);
    if (category == kHighscoreDaymodeCategory) return std::string(kLeaderboardDaytimeHighscores);
    if (category == kHighscoreEndlessCategory) return std::string(kLeaderboardEndlessHighscores);
    return std::nullopt;
}

void HighscoreManager::init() {
    const auto document = settings();
    if (!document) return;
    const gv::Value key(kHighscoresSettingsKey);
    if (document->read(key).isNil()) document->write(key, gv::Table::make());
}

int HighscoreManager::getHighscoreForCategory(std::string_view category) {
    const auto document = settings();
    const auto record =
        document ? document->read(gv::Value(kHighscoresSettingsKey)).toTable() : nullptr;
    const auto best = record ? record->number(gv::Value(category)) : std::nullopt;
    // Rounds down, then clamps to int, so a stored 1234.9 reads as 1234. A missing document,
    // record or entry reads as 0.
    return best ? gv::clampedWhole<int>(std::floor(*best)) : 0;
}

void HighscoreManager::setHighscoreForCategory(std::string_view category, int score) {
    if (const auto board = boardFor(category)) postHighScore(*board, score);
    const auto document = settings();
    if (!document) return;
    const gv::Value key(kHighscoresSettingsKey);
    auto record = document->read(key).toTable();
    if (!record) record = gv::Table::make();
    // An equal score passes and is written again. With nothing stored the best reads as 0, so a
    // negative score is not kept.
    if (score < getHighscoreForCategory(category)) return;
    record->set(gv::Value(category), score);
    document->write(key, record);
}

// The game network is published by the start-up once it is there; until then, and while it is
// absent, results go nowhere.
void HighscoreManager::postHighScore(const std::string& board, int score) {
    if (const auto network = gv::global<gv::GVGameNetwork>("GVGameNetwork")) {
        network->postHighScore(gv::Value(board), score);
    }
}

}  // namespace zorvane
