#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "gvkit/ScreenArea.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

class GVUtil;

// An endless strip of images along one screen axis. The images follow each other with gaps,
// move by the velocity along `sense` at each step, leave at one screen edge and are made again
// beside their neighbour at the other. Made by GVMovingBackground; the owner calls
// `moveBackground` once per frame.
//
// Image infos hold exactly one source: {file, width, height}, {imageSheet, sheetInfo, imageName}
// or {newImage} (called with the info, returns the display object); and optionally offsetX and
// offsetY, numbers or ranges {min, max} drawn anew for every image made. Along the strip the
// offset is the gap after the image; across it, it shifts the image's successor.
//
// Slot i shows an image made from entry i of the list or nothing; the list is extended once, at
// construction, to the number of slots the screen needs.
class MovingBackground : public platform::Group {
public:
    // From options checked by GVMovingBackground: `images`, `sense` (normalised in place, with
    // its operations norm and normalize written onto it) and `velocity`. Runs the initial layout.
    static std::shared_ptr<MovingBackground> create(const TablePtr& options,
                                                    std::shared_ptr<GVUtil> util);

    const TablePtr& images() const { return images_; }
    const TablePtr& sense() const { return sense_; }
    double velocity() const { return velocity_; }
    // -1 or +1: a new image is placed left of or above its neighbour when +1, right or below
    // when -1. It starts from the sense (-1 for a negative component) and turns round with the
    // direction of motion.
    int growthDirection() const { return growth_; }
    std::size_t slotCount() const { return slots_.size(); }
    // The image of a 1-based slot, null when the slot is empty.
    platform::DisplayObjectPtr slotImage(std::size_t slot) const;

    // One step; a given velocity goes to setVelocity first.
    void moveBackground(std::optional<double> velocity = std::nullopt);
    // Reverses the growth direction when the velocity's sign differs from that of the last
    // velocity other than 0, then keeps it.
    void setVelocity(double velocity);
    // Makes the image of a slot of the initial layout beside the slot before it (from the
    // right or bottom screen edge outwards); true when it is off screen.
    bool infoToImage(std::size_t slot);
    // The initial layout: slots are appended until one falls off screen, then the list is
    // rounded up to whole repetitions of the given entries.
    void initialize();

private:
    struct Slot {
        platform::DisplayObjectPtr image;
        double offsetX = 0, offsetY = 0;
    };

    MovingBackground() = default;
    bool horizontal() const;
    Slot makeImage(std::size_t entry);
    double drawOffset(const Value& offset);
    bool isOffScreen(const Slot& slot, const ScreenArea& screen) const;
    bool hasEntered(const Slot& slot, const ScreenArea& screen) const;
    static double halfWidth(const platform::DisplayObject& image);
    static double halfHeight(const platform::DisplayObject& image);

    std::shared_ptr<GVUtil> util_;
    TablePtr images_;
    TablePtr sense_;
    double velocity_ = 0;
    int growth_ = 1;
    bool movingAgainstSense_ = false;  // the sign of the last velocity other than 0
    std::vector<Slot> slots_;
};

using MovingBackgroundPtr = std::shared_ptr<MovingBackground>;

}  // namespace gv
