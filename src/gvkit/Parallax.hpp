#pragma once

#include <memory>
#include <vector>

#include "gvkit/GridController.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVGridController;

// A stack of tile-grid layers in one group, each moving at its own fraction (`velocityFactor`,
// a number or {x, y}) of a common motion: 1 moves with it, 0 stays fixed on screen. Between
// `start` and `stop` it moves itself every frame by `velocity` along `orientation`. Made by
// GVParallax.
//
// Every write of the parallax's own position (setters, properties, tweens, move-by) works as
// setPosition: the group moves and each layer follows on screen by its factor.
class Parallax : public platform::Group, public EventHandler {
public:
    // From options completed by GVParallax: each layer's options are completed in place with
    // layerXOffset and layerYOffset 0, velocityFactor 1 and zIndex 1 (the position its group is
    // inserted at: with the default, the first layer listed is drawn on top); `group` is set to
    // the layer's new group and the same table then makes the layer's grid.
    static std::shared_ptr<Parallax> create(const TablePtr& options, const GVGridController& grids);
    ~Parallax() override;

    double velocity() const { return velocity_; }
    void setVelocity(double velocity) { velocity_ = velocity; }
    // The direction table {x, y}; changes to it take effect at the next frame.
    const TablePtr& orientation() const { return orientation_; }
    void setOrientation(TablePtr orientation) { orientation_ = std::move(orientation); }
    const std::vector<GridControllerPtr>& layers() const { return layers_; }

    // Shifts each layer's group by the motion times its factor, then updates it; in list order.
    void move(double dx, double dy);
    // Moves the parallax to (x, y); each layer moves on screen by the change times its factor.
    void setPosition(double x, double y) override;
    void setX(double x) override { setPosition(x, y()); }
    void setY(double y) override { setPosition(x(), y); }
    // Empties every layer and buffers the area at (x, y); the cells appear at the next update.
    void loadPosition(double x, double y);
    // Per-frame motion on and off.
    void start();
    void stop();
    // The per-frame step: move by velocity along the orientation.
    void enterFrame(const TablePtr& event);
    Value handleEvent(const TablePtr& event) override;

private:
    Parallax() = default;
    void addLayer(const TablePtr& layer, const GVGridController& grids);
    // The layer's factors on x and y.
    static platform::Point factorsOf(const GridController& layer);

    double velocity_ = 1;
    TablePtr orientation_;
    std::vector<GridControllerPtr> layers_;
};

using ParallaxPtr = std::shared_ptr<Parallax>;

}  // namespace gv
