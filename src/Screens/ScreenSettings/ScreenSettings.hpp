#pragma once

#include <memory>

#include "Screens/BackKeyHandler.hpp"
#include "Screens/StyleToggle.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

// The settings overlay over the home scene: three on/off switches (music, sound effects, the
// weekly reminder), a credits button and a back button over a background that takes every touch.
// The switches show the state of the sound manager and the local-notification module each time
// the overlay is built; the overlay keeps no state of its own. Each switch plays the button sound
// after it has changed, so turning the effects off is silent.
class ScreenSettings : public platform::Scene {
public:
    static constexpr double kHideFade = 500;

    ScreenSettings();

    void backButtonEvent();
    void musicSwitchEvent();
    void effectsSwitchEvent();
    void notificationSwitchEvent();
    void creditsButtonEvent();
    // Whether the key event was the back key's release, which hides the overlay.
    bool backKey(const gv::TablePtr& event);

    // Of the current content.
    const std::shared_ptr<StyleToggle>& musicSwitch() const { return music_; }
    const std::shared_ptr<StyleToggle>& effectsSwitch() const { return effects_; }
    const std::shared_ptr<StyleToggle>& notificationSwitch() const { return notification_; }
    const std::shared_ptr<platform::PushButton>& backButton() const { return back_; }
    const std::shared_ptr<platform::PushButton>& creditsButton() const { return credits_; }
    const platform::DisplayObjectPtr& background() const { return background_; }

protected:
    void sceneEvent(const gv::TablePtr& event) override;

private:
    void create();

    BackKeyHandler backKey_;
    platform::DisplayObjectPtr background_;
    std::shared_ptr<StyleToggle> music_;
    std::shared_ptr<StyleToggle> effects_;
    std::shared_ptr<StyleToggle> notification_;
    std::shared_ptr<platform::PushButton> back_;
    std::shared_ptr<platform::PushButton> credits_;
};

}  // namespace zorvane
