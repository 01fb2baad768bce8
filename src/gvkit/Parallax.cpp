/*
 * Scrolls a set of tile grids at different speeds inside one group. addLayer gives each layer its
 * own group and grid; after that, move and setPosition both read the layer's factor with
 * factorsOf, shift its group and then update its grid, in that order. They differ in the
 * parallax's own position: move leaves it alone, setPosition changes it and corrects the layers
 * for the motion they inherit. start hooks the object to enterFrame events, which handleEvent
 * turns into move calls.
 */
#include "gvkit/Parallax.hpp"

#include <algorithm>
#include <string>

#include "gvkit/GVGridController.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVParallax";
constexpr const char* kEnterFrame = "enterFrame";

double factorPart(const TablePtr& factor, const char* axis) {
    const auto n = factor->number(axis);
    check(n.has_value(), kModule, "velocityFactor",
          std::string("a factor table needs a number ") + axis);
    return *n;
}

}  // namespace

std::shared_ptr<Parallax> Parallax::create(const TablePtr& options, const GVGridController& grids) {
    auto parallax = std::shared_ptr<Parallax>(new Parallax());
    const auto layers = options->table("layers");
    check(layers != nullptr, kModule, "new", "layers must be a list of layer options");
    for (std::size_t i = 1; i <= layers->length(); ++i) {
        const auto layer = layers->table(i);
        check(layer != nullptr, kModule, "new",
              "layer " + std::to_string(i) + " must be a table of options");
        parallax->addLayer(layer, grids);
    }
    parallax->velocity_ = options->numberOr("velocity", 1);
    parallax->orientation_ = options->table("orientation");
    check(parallax->orientation_ != nullptr, kModule, "new", "orientation must be a table {x, y}");
    return parallax;
}

Parallax::~Parallax() = default;

void Parallax::addLayer(const TablePtr& layer, const GVGridController& grids) {
    GVTable::insertDefaultKeys(
        layer,
        Table::of(
            {{"layerXOffset", 0}, {"layerYOffset", 0}, {"velocityFactor", 1}, {"zIndex", 1}}));
    auto group = Group::create();
    // A zIndex below 1 is raised to 1 before the conversion to an unsigned position.
    insert(static_cast<std::size_t>(std::max(1.0, layer->numberOr("zIndex", 1))), group);
    // Must precede newGridController, which receives this same table and with it the group.
    layer->set("group", Value(group));
    auto grid = grids.newGridController(layer);
    grid->setField("velocityFactor", layer->get("velocityFactor"));
    factorsOf(*grid);  // refuses a malformed factor now rather than at the first move
    group->setPosition(layer->numberOr("layerXOffset", 0), layer->numberOr("layerYOffset", 0));
    grid->update();
    layers_.push_back(std::move(grid));
}

// Read from the grid at each move, so a changed velocityFactor counts from the next one. A plain
// 0.5 gives {0.5, 0.5}; a table must hold both axes.
platform::Point Parallax::factorsOf(const GridController& layer) {
    const Value factor = layer.field("velocityFactor");
    if (const auto n = factor.toNumber()) return {*n, *n};
    const auto pair = factor.toTable();
    check(pair != nullptr, kModule, "velocityFactor",
          "expected a number or {x, y}, got " + factor.describe());
    return {factorPart(pair, "x"), factorPart(pair, "y")};
}

void Parallax::move(double dx, double dy) {
    // Iterates over a copy, so the loop stays valid if an update leads to a change of layers_.
    for (const auto& layer : std::vector<GridControllerPtr>(layers_)) {
        const auto f = factorsOf(*layer);
        layer->group()->translate(dx * f.x, dy * f.y);
        layer->update();
    }
}

void Parallax::setPosition(double x, double y) {
    // Taken before Group::setPosition, after which x() and y() give the new place.
    const double dx = x - this->x(), dy = y - this->y();
    Group::setPosition(x, y);
    for (const auto& layer : std::vector<GridControllerPtr>(layers_)) {
        const auto f = factorsOf(*layer);
        // The layer has already moved by dx with its parent. For dx = 100 and a factor of 0.25 it
        // is shifted by -75 within the group, leaving 25 on screen.
        layer->group()->translate(-(dx - dx * f.x), -(dy - dy * f.y));
        layer->update();
    }
}

void Parallax::loadPosition(double x, double y) {
    for (const auto& layer : std::vector<GridControllerPtr>(layers_)) {
        layer->finish();
        layer->loadCoordinate(x, y);
    }
}

void Parallax::start() {
    platform::Runtime::current().events().addEventListener(
        kEnterFrame, Value(std::static_pointer_cast<Parallax>(shared_from_this())));
}

void Parallax::stop() {
    platform::Runtime::current().events().removeEventListener(
        kEnterFrame, Value(std::static_pointer_cast<Parallax>(shared_from_this())));
}

void Parallax::enterFrame(const TablePtr&) {
    // A missing component counts as 0: velocity 2 with orientation {x = -1} calls move(-2, 0).
    move(velocity_ * orientation_->numberOr("x", 0), velocity_ * orientation_->numberOr("y", 0));
}

Value Parallax::handleEvent(const TablePtr& event) {
    if (eventName(event) == kEnterFrame) enterFrame(event);
    return {};
}

}  // namespace gv
