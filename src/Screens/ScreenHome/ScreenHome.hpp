#pragma once

#include <memory>
#include <optional>

#include "Screens/EventSubscription.hpp"
#include "Screens/ScreenGame/Spotlight.hpp"
#include "gvkit/GVBackKeyListeners.hpp"
#include "gvkit/PausableTimer.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

// The home scene, where every road leads back to: the menu picture of a night street seen through
// a small trembling spotlight, and four buttons (play, options, share, more games). While it is
// shown it plays the menu intro and then the menu music, may show an interstitial, and the back
// key raises the application exit event and quits. While an overlay is over it, the back key is
// the overlay's.
class ScreenHome : public platform::Scene {
public:
    static constexpr double kMenuMusicDelay = 1510;
    static constexpr double kFade = 400;
    static constexpr platform::Point kFirstSpotlightCentre{173, 96};
    static constexpr double kMaskScale = 1.08;

    // Loading the module loads the sound group "general".
    ScreenHome();
    ~ScreenHome() override;

    void playButtonEvent();
    void optionsButtonEvent();
    void shareButtonEvent();
    void moreGamesButtonEvent();

    // Of the current content; empty while the scene is not created.
    const platform::GroupPtr& spotlightGroup() const { return spotlightGroup_; }
    const std::optional<Spotlight>& spotlight() const { return spotlight_; }
    const std::shared_ptr<platform::PushButton>& playButton() const { return play_; }
    const std::shared_ptr<platform::PushButton>& optionsButton() const { return options_; }
    const std::shared_ptr<platform::PushButton>& shareButton() const { return share_; }
    const std::shared_ptr<platform::PushButton>& moreGamesButton() const { return moreGames_; }
    // The delayed menu music of the latest visit; it outlives the visit.
    const gv::PausableTimerPtr& menuMusicTimer() const { return menuMusicTimer_; }

protected:
    void sceneEvent(const gv::TablePtr& event) override;

private:
    void create();
    void willEnter();
    void entered();
    void left();
    void startMenuMusic();
    void listenToBackKey(bool on);

    std::shared_ptr<gv::GVBackKeyListeners> backKeys_;
    EventSubscription frames_;
    bool entered_ = false;
    gv::PausableTimerPtr menuMusicTimer_;
    platform::GroupPtr spotlightGroup_;
    std::optional<Spotlight> spotlight_;
    std::shared_ptr<platform::PushButton> play_;
    std::shared_ptr<platform::PushButton> options_;
    std::shared_ptr<platform::PushButton> share_;
    std::shared_ptr<platform::PushButton> moreGames_;
};

}  // namespace zorvane
