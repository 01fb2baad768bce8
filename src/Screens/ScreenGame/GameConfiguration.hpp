#pragma once

#include <memory>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace zorvane {

// The tuning table of the play scene: the stage's item parameters, the ten wave rows, the coin
// rate, the starting clock and lives, the moth's waiting times and the marker's duration. One
// table for the whole run, shared by every round; wave starts write `startTime` and `endTime`
// into its rows.
class GameConfiguration : public gv::Module {
public:
    GameConfiguration();

    // `new`: logs "startGame_", sets `livesCount` to 3 and returns the one shared table.
    gv::TablePtr create();

    // A fresh table with the tuning values (the one the module shares is made with it).
    static gv::TablePtr makeTable();

private:
    gv::TablePtr table_;
};

}  // namespace zorvane
