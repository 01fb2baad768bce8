#pragma once

#include <functional>
#include <memory>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVSettingsFile;

// The game network: scores to leaderboards, achievement unlocks and the network's screens, over
// the platform's game-network service. The only network chosen is Game Center on iOS; elsewhere
// nothing is posted and only the screens are asked for. Achievements that are unlocked but have
// not reached the network are kept under "kGameNetworkAchievementsKey" in the settings and sent
// again when a player signs in. Where the platform offers no game network, every operation does
// nothing. Reads `leaderboards` and `achievements` of `configGVGameNetwork` (`gamecenterID`).
class GVGameNetwork : public Module {
public:
    static constexpr const char* kAchievementsKey = "kGameNetworkAchievementsKey";

    static std::shared_ptr<GVGameNetwork> load();

    // (Re)reads the configuration, merges the achievements into the stored state and starts the
    // network.
    void loadAchievements();
    void showAchievements();
    // The callback runs once the network has answered the unlock.
    void unlockAchievement(const Value& key, std::function<void()> callback = {},
                           bool showBanner = false);
    TablePtr getAchievArray() const;
    Value isAchievUnlocked(const Value& key);
    void postHighScore(const Value& boardKey, double score);
    void showLeaderboard(const Value& boardKey = {});

    bool isOffered() const { return offered_; }
    bool usesGameCenter() const { return gameCenter_; }

private:
    TablePtr state();
    void saveState();
    void resendUnsent();

    bool offered_ = false;
    bool gameCenter_ = false;
    TablePtr achievements_ = Table::make();
    TablePtr leaderboards_ = Table::make();
    std::shared_ptr<GVSettingsFile> settings_;
};

}  // namespace gv
