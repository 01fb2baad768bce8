#pragma once

#include <memory>
#include <string>

#include "../MenuSceneWorld.hpp"
#include "Screens/ScreenPregame/ItemCell.hpp"
#include "Screens/ScreenPregame/ScreenPregame.hpp"

namespace menu_testing {

// The six cells of the pre-game carousel, in carousel order.
enum class Cell { Marker = 1, Disarmer, Zapper, Normal, Daytime, Endless };

// Drives the pre-game scene of any started application the way a player does: it brings a cell
// to the middle of the carousel, then taps its checkbox or its coin button.
class PregameDriver {
public:
    explicit PregameDriver(testing_support::TestApp& app) : app_(app) {}

    std::shared_ptr<zorvane::ScreenPregame> scene() const {
        return sceneAs<zorvane::ScreenPregame>(app_, kPregame);
    }
    std::shared_ptr<zorvane::ItemCell> cell(Cell which) const {
        const auto cells = scene()->cells();
        return cells.at(static_cast<std::size_t>(which) - 1);
    }
    // Moves the carousel at once so that the cell stands in its middle.
    void centre(Cell which) const { scene()->carousel()->focusOnItem(cell(which)); }
    // Taps the checkbox where the coin button, which lies partly beneath it, does not reach.
    bool pressCheckbox(Cell which) const {
        centre(which);
        const auto box = cell(which)->checkbox()->contentBounds();
        return app_.tap(box.xMax - box.width() / 4, box.centre().y);
    }
    // Taps the cell's coin button; false when the cell has none.
    bool buy(Cell which) const {
        centre(which);
        const auto button = cell(which)->buyCoinsButton();
        if (!button) return false;
        tapOn(app_, *button);
        return true;
    }
    bool tap(const std::shared_ptr<platform::PushButton>& button) const {
        return tapOn(app_, *button);
    }
    std::string modeLabel() const { return scene()->modeLabel()->text(); }

private:
    testing_support::TestApp& app_;
};

// A started application on the pre-game scene, with stand-ins for the home, tutorial and play
// scenes.
struct PregameWorld : MenuSceneWorld {
    PregameDriver driver{app};

    // Settings and credits are set first; the scene is then opened from the home stand-in at once
    // and the carousel has settled.
    void open() {
        scenes().gotoScene(kPregame);
        app.advance(150);
        clearRecords();
    }
    std::shared_ptr<zorvane::ScreenPregame> scene() const { return driver.scene(); }
    std::shared_ptr<zorvane::ItemCell> cell(Cell which) const { return driver.cell(which); }
};

}  // namespace menu_testing
