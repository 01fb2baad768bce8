#pragma once

#include <memory>

#include "Screens/ScreenGame/GameStage.hpp"

namespace zorvane {

// The spawner: what comes onto the play field and where. Each batch draws kinds by the current
// wave's weights and places them on the street (dark modes) or just off a side edge (daytime);
// the trash can and the manhole are placed at the start of each round; moths arrive on the
// controller's call, and are taken by the zapper while the player owns it.
class ItemStage : public GameStage {
public:
    // `new`: the stage over the item parameters, with its static characters and one upkeep step.
    static std::shared_ptr<ItemStage> create(const gv::TablePtr& itemParams,
                                             platform::GroupPtr group, std::weak_ptr<Game> game);

    ItemStage(const gv::TablePtr& itemParams, platform::GroupPtr group, std::weak_ptr<Game> game)
        : GameStage(itemParams, std::move(group), std::move(game)) {}

    void addItemParamsToBuffer() override;
    void addStaticElements() override;
    // Brings in one moth; returns it.
    EnemyPtr addBoss();
    void markEnemies(bool on);

    // The kind of a draw r (1 to 100) under the weights: the first of normal, special, bomb and
    // powerup at which r, less the weights so far, is 0 or less; nothing when r is left over.
    static std::optional<std::string> kindFor(long long r, const gv::TablePtr& probabilities);
};

}  // namespace zorvane
