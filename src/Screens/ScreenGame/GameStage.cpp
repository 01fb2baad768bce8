/*
 * Keeps the characters of a round in two lists: items_ holds those on the field, itemsToRemove_
 * those playing their exit. An escape or a capture goes through startExit(), which leaves the
 * character in items_ as well; a later update() sees that the exit is over and destroys it. Spawns
 * travel from the buffer through addItem() into items_. The costlier checks are spread over a
 * cycle of ten updates.
 */
#include "Screens/ScreenGame/GameStage.hpp"

#include <algorithm>

#include "Constants.hpp"
#include "Screens/ScreenGame/Game.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVTable.hpp"

namespace zorvane {

namespace {

gv::TablePtr stageDefaults() {
    return gv::Table::of({{"minimumBufferSize", 1}});
}

}  // namespace

GameStage::GameStage(const gv::TablePtr& itemParams, platform::GroupPtr group,
                     std::weak_ptr<Game> game)
    : group_(std::move(group)), game_(std::move(game)) {
    const auto params = gv::GVTable::insertDefaultKeys(itemParams, stageDefaults());
    minimumBufferSize_ = static_cast<int>(params->numberOr("minimumBufferSize", 1));
    minimumOffsetX_ = params->numberOr("minimumOffsetX", 0);
    frequencyItems_ = static_cast<int>(params->numberOr("frequencyItems", 1));
}

GameStage::~GameStage() = default;

void GameStage::init() {
    addStaticElements();
    update();
}

bool GameStage::inRemovalList(const Enemy& enemy) const {
    return std::any_of(itemsToRemove_.begin(), itemsToRemove_.end(),
                       [&](const EnemyPtr& e) { return e.get() == &enemy; });
}

// Escapes and holds are checked at remainders 3 and 8, thus every fifth update; sorting runs at 0
// and restacking at 6, so a new order shows six updates later.
void GameStage::update(bool spawn) {
    ++tick_;
    sweepFinishedExits();
    const auto phase = tick_ % 10;
    if (phase == 3 || phase == 8) checkEscapesAndHolds();
    // With a minimum of 0 this loop never runs, and batches are made for spawns only.
    while (static_cast<int>(itemParamsBuffer_.size()) < minimumBufferSize_) {
        const auto before = itemParamsBuffer_.size();
        addItemParamsToBuffer();
        if (itemParamsBuffer_.size() == before) break;  // the spawner had nothing to give
    }
    if (spawn) {
        addItemParamsToBuffer();
        // The buffer is emptied before the records are placed, so anything buffered meanwhile
        // waits for a later spawn and does not disturb the loop.
        auto records = std::exchange(itemParamsBuffer_, {});
        for (auto& record : records) addItem(std::move(record));
    }
    if (phase == 0) sortByDepth();
    if (phase == 6) restack();
}

void GameStage::sweepFinishedExits() {
    // Loops over a copy because the body erases from itemsToRemove_, which would invalidate the
    // iterators.
    const auto waiting = itemsToRemove_;
    for (const auto& enemy : waiting) {
        if (!enemy->canRemove()) continue;
        std::erase(itemsToRemove_, enemy);
        removeItem(enemy);
    }
}

// A character already waiting is not listed twice, but its exit animation is called again.
void GameStage::startExit(const EnemyPtr& enemy, bool captured) {
    if (!inRemovalList(*enemy)) itemsToRemove_.push_back(enemy);
    enemy->removeAnimation(captured);
}

void GameStage::checkEscapesAndHolds() {
    const auto snapshot = items_;
    for (const auto& enemy : snapshot) {
        if (enemy->destroyed()) continue;
        if (shouldRemoveItem(*enemy) && !inRemovalList(*enemy)) {
            startExit(enemy, false);
        } else if (enemy->isBomb() && enemy->bombHoldTime() && !enemy->removing()) {
            checkHold(enemy);
        }
    }
}

void GameStage::checkHold(const EnemyPtr& bomb) {
    // Times are in milliseconds. The hold is tested only every fifth update, so a bomb is disarmed
    // slightly after its threshold.
    const double held = game::now() - *bomb->bombHoldTime();
    const double holdToDefeat = bomb->info().holdToDefeat.value_or(1000);
    if (game::credit(kCreditFastBombRemove) > 0) {
        if (held <= holdToDefeat / kFastBombRemoverFactor) return;
        // Reached only once the shortened hold has passed, so letting go too early costs no
        // credit.
        game::spendCredit(kCreditFastBombRemove);
    } else if (held <= holdToDefeat) {
        return;
    }
    startExit(bomb, true);
}

void GameStage::sortByDepth() {
    // Greater y comes later and is therefore brought to the front later, on top. The stable sort
    // keeps characters of equal y from swapping places.
    std::stable_sort(items_.begin(), items_.end(), [](const EnemyPtr& a, const EnemyPtr& b) {
        return a->sprite()->y() < b->sprite()->y();
    });
}

void GameStage::restack() {
    for (const auto& enemy : items_) {
        if (!enemy->info().alwaysBehind && !enemy->destroyed()) enemy->toFront();
    }
}

bool GameStage::shouldRemoveItem(const Enemy& enemy) const {
    const auto& info = enemy.info();
    // A removeTime of -1 means that the character never escapes by age.
    if (info.removeTime == -1 || enemy.paused() || enemy.removing()) return false;
    // removeTime is in seconds and the clock in milliseconds: a value of 5 lets the character go
    // after more than 5000.
    if (game::now() - enemy.createdTime() <= info.removeTime * 1000.0) return false;
    if (game::isDaytimeMode() || enemy.isBomb()) return true;
    const auto g = game();
    return !g || !g->isLit(enemy.sprite()->x(), enemy.sprite()->y());
}

void GameStage::addParamsToBuffer(SpawnRecord record) {
    itemParamsBuffer_.push_back(std::move(record));
}

// Returns null when the round is gone. In dark modes a lit start point is redrawn until it falls
// in the dark, so the spotlight must leave part of the drawing area unlit. With the default screen
// x is drawn from 60 to 420 and y from 100 to 280. An absent coordinate is tested as 0.
EnemyPtr GameStage::addItem(SpawnRecord record) {
    const auto g = game();
    if (!g) return nullptr;
    if (game::isDarkMode()) {
        const auto s = game::screen();
        while (g->isLit(record.x.value_or(0), record.y.value_or(0))) {
            record.x = static_cast<double>(game::randomInteger(s.left + 60, s.left + s.width - 60));
            record.y = static_cast<double>(game::randomInteger(s.top + 100, s.bottom - 40));
        }
    }
    auto enemy = Enemy::create(std::move(record.info), g, record.group.lock(), record.x, record.y);
    enemy->enemyAnimation();
    // Marking may already be on, so a newcomer is marked here to match the others.
    if (g->marking()) enemy->markSelf(true);
    items_.push_back(enemy);
    return enemy;
}

void GameStage::removeItemOnUpdate(const EnemyPtr& enemy) {
    if (enemy) startExit(enemy, true);
}

// Does not touch itemsToRemove_; the sweep takes the character out of that list first.
void GameStage::removeItem(const EnemyPtr& enemy) {
    const auto it = std::find(items_.begin(), items_.end(), enemy);
    if (it == items_.end()) return;
    items_.erase(it);
    enemy->removeSelf();
}

void GameStage::pause() {
    for (const auto& enemy : items_) enemy->pause();
}

void GameStage::resume() {
    for (const auto& enemy : items_) enemy->resume();
}

void GameStage::finish() {
    // Both lists are emptied before anything is destroyed, so a call back into the stage finds no
    // characters. Buffered spawns are dropped without being made.
    const auto all = std::exchange(items_, {});
    const auto leaving = std::exchange(itemsToRemove_, {});
    itemParamsBuffer_.clear();
    // A character in both lists is destroyed once: removeSelf does nothing the second time.
    for (const auto& enemy : all) enemy->removeSelf();
    for (const auto& enemy : leaving) enemy->removeSelf();
}

}  // namespace zorvane
