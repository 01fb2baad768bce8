#pragma once

#include <memory>

#include "Screens/BackKeyHandler.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

// The credits overlay: the credits picture, which takes every touch, and a back button that
// brings the settings overlay back in its place. The back key leads straight to the home scene.
class ScreenCredits : public platform::Scene {
public:
    static constexpr double kHideFade = 300;

    ScreenCredits();

    void backButtonEvent();
    // Whether the key event was the back key's release, which hides the overlay.
    bool backKey(const gv::TablePtr& event);

    // Of the current content.
    const platform::DisplayObjectPtr& background() const { return background_; }
    const std::shared_ptr<platform::PushButton>& backButton() const { return back_; }

protected:
    void sceneEvent(const gv::TablePtr& event) override;

private:
    void create();

    BackKeyHandler backKey_;
    platform::DisplayObjectPtr background_;
    std::shared_ptr<platform::PushButton> back_;
};

}  // namespace zorvane
