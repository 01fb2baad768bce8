#pragma once

#include <memory>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Image.hpp"
#include "platform/scene/Scene.hpp"

namespace zorvane {

// How the game is played, on two full-screen picture pages with a continue hint in front. A tap on
// the first page cross-fades to the second; a tap on the second marks the tutorial as seen
// ("firstPlay" false) and goes on to the pre-game scene. Only the page shown listens, and nothing
// listens during the cross-fade. It has no music and no back key of its own.
class ScreenTutorial : public platform::Scene {
public:
    static constexpr double kCrossFade = 250;
    static constexpr double kFade = 400;
    static constexpr double kHintWidth = 139;
    static constexpr double kHintHeight = 21;

    ScreenTutorial();

    // Of the current content; page 2 exists once page 1 has been tapped, page 1 until it has
    // faded out.
    const std::shared_ptr<platform::Image>& page1() const { return page1_; }
    const std::shared_ptr<platform::Image>& page2() const { return page2_; }
    const std::shared_ptr<platform::Image>& hint() const { return hint_; }

protected:
    void sceneEvent(const gv::TablePtr& event) override;

private:
    void create();
    std::shared_ptr<platform::Image> newPage(const char* file);
    void page1Tapped();
    void page2Tapped();

    gv::FunctionPtr page1Listener_;
    gv::FunctionPtr page2Listener_;
    std::shared_ptr<platform::Image> page1_;
    std::shared_ptr<platform::Image> page2_;
    std::shared_ptr<platform::Image> hint_;
};

}  // namespace zorvane
