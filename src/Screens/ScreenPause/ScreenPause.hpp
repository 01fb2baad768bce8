#pragma once

#include <memory>

#include "Screens/BackKeyHandler.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Shape.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/widget/PushButton.hpp"

namespace zorvane {

// The pause overlay of a round: an opaque black backdrop that hides the street and takes every
// touch, the title and three buttons. It acts only through the bus: "resumeEvent" and
// "restartEvent" for the round, "exitGameNotification" for the play scene. From the moment it
// has been entered until it is left, the back key resumes the round.
class ScreenPause : public platform::Scene {
public:
    static constexpr double kResumeCrossFade = 500;
    static constexpr double kHideFade = 500;

    ScreenPause();

    void resumeButtonEvent();
    void restartButtonEvent();
    void backButtonEvent();
    // Whether the key event was the back key's release, which resumes the round.
    bool backKey(const gv::TablePtr& event);
    // Lays a transparent blocker over the whole overlay, once: no button can be pressed again.
    void disableUI();

    const std::shared_ptr<platform::Rect>& touchSwallower() const { return touchSwallower_; }
    const std::shared_ptr<platform::PushButton>& resumeButton() const { return resume_; }
    const std::shared_ptr<platform::PushButton>& restartButton() const { return restart_; }
    const std::shared_ptr<platform::PushButton>& exitButton() const { return exit_; }

protected:
    void sceneEvent(const gv::TablePtr& event) override;

private:
    void create();

    BackKeyHandler backKey_;
    std::shared_ptr<platform::Rect> touchSwallower_;
    std::shared_ptr<platform::PushButton> resume_;
    std::shared_ptr<platform::PushButton> restart_;
    std::shared_ptr<platform::PushButton> exit_;
};

}  // namespace zorvane
