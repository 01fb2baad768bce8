#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Screens/ScreenGame/Enemy.hpp"
#include "Screens/ScreenGame/EnemyInfo.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace zorvane {

class Game;

// A character to be made: a template copy with the group it will live in and its start point.
// The group is held weakly: a bomb's is the round controller, which owns the stage.
struct SpawnRecord {
    EnemyInfo info;
    std::weak_ptr<platform::Group> group;
    std::optional<double> x, y;
};

// The list of characters on the play field and its upkeep on every frame: finished exits are
// removed, characters that stayed too long out of the light escape, held bombs are disarmed,
// prepared spawns become characters placed outside the light, and the characters are kept in
// depth order. The spawner (ItemStage) adds what comes onto the field.
class GameStage : public gv::Object {
public:
    // The item parameters are completed with the stage's defaults (in the table itself).
    GameStage(const gv::TablePtr& itemParams, platform::GroupPtr group, std::weak_ptr<Game> game);
    ~GameStage() override;

    // The static characters, then one upkeep step without a spawn.
    void init();
    // One frame of upkeep; with `spawn` one batch is prepared and placed.
    void update(bool spawn = false);
    void addParamsToBuffer(SpawnRecord record);
    // Places the record outside the light (dark modes), makes and starts the character.
    EnemyPtr addItem(SpawnRecord record);
    // Starts a capture: the character waits in the removal list for the end of its exit.
    void removeItemOnUpdate(const EnemyPtr& enemy);
    // Takes the character out of the list and destroys it; one not in the list is ignored.
    void removeItem(const EnemyPtr& enemy);
    // The escape test: old enough, not paused nor leaving, and (dark modes) out of the light or a
    // bomb.
    bool shouldRemoveItem(const Enemy& enemy) const;
    void pause();
    void resume();
    // Destroys every character once and empties the lists and the buffer.
    void finish();

    const std::vector<EnemyPtr>& items() const { return items_; }
    const std::vector<EnemyPtr>& itemsToRemove() const { return itemsToRemove_; }
    const std::vector<SpawnRecord>& itemParamsBuffer() const { return itemParamsBuffer_; }
    const platform::GroupPtr& group() const { return group_; }
    // The weights of the current wave by character id; set at every wave start.
    void setProbabilities(gv::TablePtr probabilities) { probabilities_ = std::move(probabilities); }
    const gv::TablePtr& probabilities() const { return probabilities_; }
    int minimumBufferSize() const { return minimumBufferSize_; }
    double minimumOffsetX() const { return minimumOffsetX_; }
    int frequencyItems() const { return frequencyItems_; }
    // Upkeep steps so far; the periodic checks run on its remainders modulo 10.
    long long tick() const { return tick_; }

protected:
    // The spawner's batch maker and its static characters.
    virtual void addItemParamsToBuffer() = 0;
    virtual void addStaticElements() = 0;
    void appendItem(const EnemyPtr& enemy) { items_.push_back(enemy); }
    std::shared_ptr<Game> game() const { return game_.lock(); }

private:
    bool inRemovalList(const Enemy& enemy) const;
    void sweepFinishedExits();
    void checkEscapesAndHolds();
    void checkHold(const EnemyPtr& bomb);
    void sortByDepth();
    void restack();
    void startExit(const EnemyPtr& enemy, bool captured);

    platform::GroupPtr group_;
    std::weak_ptr<Game> game_;
    std::vector<EnemyPtr> items_;
    std::vector<EnemyPtr> itemsToRemove_;
    std::vector<SpawnRecord> itemParamsBuffer_;
    gv::TablePtr probabilities_;
    int minimumBufferSize_ = 1;
    double minimumOffsetX_ = 0;
    int frequencyItems_ = 1;
    long long tick_ = 0;
};

}  // namespace zorvane
