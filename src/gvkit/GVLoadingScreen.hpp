#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// Opens a scene behind a loading screen: on iOS and Android the launch picture stays on screen
// under a progress bar and a loading message while the bar fills over a fixed time and the scene
// manager preloads the scene; then the scene is shown. Elsewhere the scene opens at once. One
// loading screen at a time: a call while one shows only changes the scene it leads to.
class GVLoadingScreen : public Module {
public:
    static constexpr double kDefaultLoadTime = 5000;
    static const std::array<const char*, 15> kMessages;

    // The launch picture for the screen and device: files in order of trial, size, rotation.
    struct LaunchImage {
        std::vector<std::string> files;
        double width = 0;
        double height = 0;
        double rotation = 0;
    };
    // ios/iPad/android from the global `platform`; doubleScale: at least two pixels per unit.
    static LaunchImage launchImageFor(bool landscape, bool android, bool iPad, double screenWidth,
                                      double screenHeight, bool doubleScale);

    // `options`: barX, barY, loadTime (ms), textFont; each may be absent, as may the table.
    void gotoSceneWithLoading(const std::string& scene, const TablePtr& options = nullptr);

    // The loading screen's group while it shows.
    const platform::GroupPtr& overlay() const { return overlay_; }

private:
    void build(const TablePtr& options);
    void finish();

    platform::GroupPtr overlay_;
    std::string target_;
};

}  // namespace gv
