#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Runtime;

// The device's game network (leaderboards and achievements). A platform may offer none; callers
// ask `isOffered` before they use it.
class GameNetwork {
public:
    // Hears whether a player is signed in once the network has started.
    using SignInListener = std::function<void(bool signedIn)>;
    // Hears the network's answer to an unlock: false when the answer was an error.
    using UnlockListener = std::function<void(bool succeeded)>;

    struct LeaderboardView {
        std::string category;
        std::string timeScope;  // "Today", "Week", "AllTime"
    };

    virtual ~GameNetwork() = default;

    // The desktop: no game network is offered.
    static std::shared_ptr<GameNetwork> createDefault(Runtime& runtime);

    virtual bool isOffered() const = 0;
    // Starts the named network ("gamecenter").
    virtual void init(const std::string& network, SignInListener listener) = 0;
    virtual void unlockAchievement(const std::string& identifier, double percentComplete,
                                   bool showsCompletionBanner, UnlockListener listener) = 0;
    virtual void setHighScore(const std::string& category, double value) = 0;
    virtual void showAchievements() = 0;
    // Opens the leaderboards screen, on one leaderboard when a view is given.
    virtual void showLeaderboards(const std::optional<LeaderboardView>& view) = 0;
};

// On the desktop there is no game network.
class DesktopGameNetwork final : public GameNetwork {
public:
    bool isOffered() const override { return false; }
    void init(const std::string&, SignInListener) override {}
    void unlockAchievement(const std::string&, double, bool, UnlockListener) override {}
    void setHighScore(const std::string&, double) override {}
    void showAchievements() override {}
    void showLeaderboards(const std::optional<LeaderboardView>&) override {}
};

// For tests: an offered network that records every call and lets the test answer.
class RecordingGameNetwork final : public GameNetwork {
public:
    struct Unlock {
        std::string identifier;
        double percentComplete = 0;
        bool showsCompletionBanner = false;
        UnlockListener listener;
        bool answered = false;
    };
    struct Score {
        std::string category;
        double value = 0;
    };

    bool isOffered() const override { return true; }
    void init(const std::string& network, SignInListener listener) override;
    void unlockAchievement(const std::string& identifier, double percentComplete,
                           bool showsCompletionBanner, UnlockListener listener) override;
    void setHighScore(const std::string& category, double value) override;
    void showAchievements() override { ++achievementScreens_; }
    void showLeaderboards(const std::optional<LeaderboardView>& view) override {
        leaderboardScreens_.push_back(view);
    }

    const std::vector<std::string>& initialisedNetworks() const { return networks_; }
    const std::vector<Unlock>& unlocks() const { return unlocks_; }
    const std::vector<Score>& scores() const { return scores_; }
    int achievementScreens() const { return achievementScreens_; }
    const std::vector<std::optional<LeaderboardView>>& leaderboardScreens() const {
        return leaderboardScreens_;
    }

    // Answers the latest start; false when nothing started.
    bool answerSignIn(bool signedIn);
    // Answers the oldest unanswered unlock; false when none waits.
    bool answerUnlock(bool succeeded = true);

private:
    std::vector<std::string> networks_;
    SignInListener signIn_;
    std::vector<Unlock> unlocks_;
    std::vector<Score> scores_;
    int achievementScreens_ = 0;
    std::vector<std::optional<LeaderboardView>> leaderboardScreens_;
};

}  // namespace platform
