#pragma once

#include <array>
#include <memory>
#include <string>

#include "Screens/ScreenGameOver/ScorePanel.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Shape.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

// The game-over scene, after every finished round. Its parameters are the round's `score`, the
// mode's best score `highscore` (already updated with this round) and the `coins` earned
// (already credited). Building it counts the round in "totalPlay", may ask for a rating, logs the
// coins and the play count to analytics and shows the score panel. Menu leads home, retry to a
// new round, share posts the score to the social network. Entering asks for the screen's
// interstitial; leaving drops one still pending. The back key does nothing here.
class ScreenGameOver : public platform::Scene {
public:
    static constexpr double kMenuCrossFade = 250;
    static constexpr double kRetryFade = 500;
    // The play counts at which the rating is asked for, when more coins than this were earned.
    static constexpr std::array<double, 5> kRatingPlays{5, 12, 20, 30, 50};
    static constexpr double kRatingCoinsAbove = 2;

    struct AnalyticsEvent {
        std::string name;
        gv::TablePtr parameters;
    };
    // The events on the coins earned and on the play count, by their bands.
    static AnalyticsEvent coinsEvent(double coins);
    static AnalyticsEvent playsEvent(double plays);

    ScreenGameOver();

    void menuButtonEvent();
    void retryButtonEvent();
    void shareButtonEvent();

    // Of the current visit.
    double score() const { return score_; }
    const std::shared_ptr<platform::PushButton>& menuButton() const { return menu_; }
    const std::shared_ptr<platform::PushButton>& retryButton() const { return retry_; }
    const std::shared_ptr<platform::PushButton>& shareButton() const { return share_; }
    const std::shared_ptr<ScorePanel>& scorePanel() const { return panel_; }
    // Laid over the scene by retry; it takes every touch until the scene goes.
    const std::shared_ptr<platform::Rect>& retryBlocker() const { return retryBlocker_; }

protected:
    void sceneEvent(const gv::TablePtr& event) override;

private:
    void create(const gv::TablePtr& params);
    double countPlay();
    void build(double highscore, double coins);
    void reset();

    double score_ = 0;
    std::shared_ptr<platform::PushButton> menu_;
    std::shared_ptr<platform::PushButton> retry_;
    std::shared_ptr<platform::PushButton> share_;
    std::shared_ptr<ScorePanel> panel_;
    std::shared_ptr<platform::Rect> retryBlocker_;
};

}  // namespace zorvane
