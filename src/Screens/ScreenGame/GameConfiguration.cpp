/*
 * Builds the table of tuning values that the play scene reads. Each wave row becomes a nested
 * table, appended in the order of the array, and the single settings are placed beside that list.
 * The constructor builds the table once and create() hands out the same one each time, so whatever
 * is written into it stays for the next caller.
 */
#include "Screens/ScreenGame/GameConfiguration.hpp"

#include "Constants.hpp"
#include "Screens/Navigation.hpp"

namespace zorvane {

namespace {

// The four weights of each row add up to 100, so they read as percentages: the fifth row has 33 +
// 59 + 4 + 4. Keep that sum when changing one of them.
struct WaveRow {
    int durationTime;
    int delayTime;
    int numberOfBalloons;
    int normal, special, bomb, powerup;
    double maskScale;
};

// clang-format off
constexpr WaveRow kWaves[] = {
    // duration delay spawns  normal special bomb powerup  maskScale
    {   5,      1,     2,     100,     0,     0,    0,     1.8},
    {  15,      1,     8,      50,    50,     0,    0,     1.8},
    {  10,      1,     5,      40,    57,     0,    3,     1.8},
    {  10,      1,     6,      36,    61,     0,    3,     1.6},
    {  15,      1,     8,      33,    59,     4,    4,     1.6},
    {  15,      1,     5,      32,    55,    10,    3,     1.6},
    {  15,      1,     7,      30,    55,    10,    5,     1.4},
    {  35,      1,    15,      32,    50,    13,    5,     1.4},
    {  60,      1,    33,      28,    55,    13,    4,     1.2},
    {  90,      1,    40,      21,    60,    17,    2,     1.0},
};
// clang-format on

gv::TablePtr waveTable(const WaveRow& row) {
    return gv::Table::of({
        {"durationTime", row.durationTime},
        {"delayTime", row.delayTime},
        {"numberOfBalloons", row.numberOfBalloons},
        {"probabilities", gv::Table::of({{EnemyIdNormal, row.normal},
                                         {EnemyIdSpecial, row.special},
                                         {EnemyIdBomb, row.bomb},
                                         {enemyIdPowerup, row.powerup}})},
        {"maskScale", row.maskScale},
    });
}

}  // namespace

// Makes new tables on each call, so writing into one result changes neither another result nor the
// constant rows.
gv::TablePtr GameConfiguration::makeTable() {
    auto waves = gv::Table::make();
    for (const auto& row : kWaves) waves->append(waveTable(row));
    return gv::Table::of({
        {"itemParams",
         gv::Table::of({{"minimumBufferSize", 0}, {"minimumOffsetX", 50}, {"frequencyItems", 1}})},
        {"waveParams", waves},
        {"coinConversionRate", 1},
        {"initialTime", 60},
        {"minTimeBoss", 15000},
        {"maxTimeBoss", 30000},
        {"markerTime", 10000},
    });
}

GameConfiguration::GameConfiguration() : table_(makeTable()) {}

gv::TablePtr GameConfiguration::create() {
    navigation::logEvent("startGame_");
    // The lives are not part of makeTable(); they are written here on every call, which overwrites
    // a changed count, while other keys keep their changes.
    table_->set("livesCount", 3);
    return table_;
}

}  // namespace zorvane
