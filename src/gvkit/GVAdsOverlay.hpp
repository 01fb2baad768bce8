#pragma once

#include <memory>

#include "platform/scene/Scene.hpp"
#include "platform/widget/PushButton.hpp"

namespace gv {

// A scene for the scene manager's modal overlays that dims the screen, asks the ad facade for a
// full-screen web ad in a 320 x 320 frame and offers a close button. Creating it publishes the
// global function `closeOverlay`, which removes the ad and hides the overlay.
class GVAdsOverlay : public platform::Scene {
public:
    static constexpr double kButtonSize = 26;
    static constexpr double kButtonInset = 18;  // from the corner to the button's centre
    static constexpr double kAdSize = 320;

    const std::shared_ptr<platform::PushButton>& closeButton() const { return closeButton_; }

protected:
    void sceneEvent(const gv::TablePtr& event) override;

private:
    void create();

    std::shared_ptr<platform::PushButton> closeButton_;
};

}  // namespace gv
