#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Animatable.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"
#include "platform/core/Translatable.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/display/ListenerRegistry.hpp"
#include "platform/display/Mask.hpp"

namespace platform {

class Group;
class DrawContext;

// The nine anchors an object can be positioned by.
enum class ReferencePoint {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Center,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
// "topLeft", "topCenter", ..., "center", ..., "bottomRight".
std::optional<ReferencePoint> referencePointNamed(std::string_view name);
Point referencePointOf(const Bounds& box, ReferencePoint point);

// The base of everything on the stage. An object has its own frame (a shape or image is centred
// on its origin, a group's frame is its children's coordinates); its position (x, y) is where its
// reference point lies in its parent, then it is scaled and rotated (degrees, clockwise) about it.
//
// Parents own their children; removing an object takes it out of its parent and marks it and its
// descendants removed. Listeners are per object (see ListenerRegistry). Fields that other modules
// write onto an object live in its property table.
class DisplayObject : public gv::Object, public Animatable, public Translatable {
public:
    ~DisplayObject() override;

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double x) { x_ = x; }
    void setY(double y) { y_ = y; }
    void setPosition(double x, double y) {
        x_ = x;
        y_ = y;
    }
    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    void setXScale(double s) { xScale_ = s; }
    void setYScale(double s) { yScale_ = s; }
    void setScale(double sx, double sy) {
        xScale_ = sx;
        yScale_ = sy;
    }
    // Multiplies the scales.
    void scale(double fx, double fy) { setScale(xScale_ * fx, yScale_ * fy); }
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    // Opacity from 0 to 1; values outside are clamped.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // A hit-testable object receives touches even while hidden or fully transparent.
    bool isHitTestable() const { return hitTestable_; }
    void setHitTestable(bool on) { hitTestable_ = on; }

    // The size in the object's own units (before its scale).
    virtual double width() const { return localBounds().width(); }
    virtual double height() const { return localBounds().height(); }
    virtual void setWidth(double width);
    virtual void setHeight(double height);

    // Move-by and rotate-by: every relative move and turn goes through these, so an object that
    // redefines them sees each step.
    void translate(double dx, double dy) override;
    void rotate(double degrees) override;

    // Keeps the object where it is and re-expresses x and y at the new anchor. Shapes, images and
    // texts keep the anchor when their size changes; a group keeps the point it had when set.
    // Objects that remember their reference point for later (auto-aligned texts) override it.
    virtual void setReferencePoint(ReferencePoint point);
    // The anchor kept through size changes, absent for groups and while none was set.
    std::optional<ReferencePoint> keptAnchor() const {
        return keepsAnchorOnResize() ? anchor_ : std::nullopt;
    }
    // The reference point as an offset in the object's own frame (xReference, yReference).
    Point referenceOffset() const;
    void setReferenceOffset(Point offset);

    // The object's extent in its own frame.
    virtual Bounds localBounds() const = 0;
    // Own frame to parent, and own frame to content (stage) coordinates.
    Affine localTransform() const;
    Affine contentTransform() const;
    // The box around the object in content coordinates.
    virtual Bounds contentBounds() const;
    double contentWidth() const { return contentBounds().width(); }
    double contentHeight() const { return contentBounds().height(); }
    Point localToContent(Point local) const { return contentTransform().apply(local); }
    std::optional<Point> contentToLocal(Point content) const;

    std::shared_ptr<Group> parent() const { return parent_.lock(); }
    // Takes the object out of its parent; it and its descendants count as removed from then on.
    // Each of them that listens for "finalize" then hears {name = "finalize", target}, once
    // for each time it is removed.
    void removeSelf();
    bool isRemoved() const override { return removed_; }
    // Moves the object to the top (or bottom) of its parent's children.
    void toFront();
    void toBack();

    // Bitmap mask, centred at (maskX, maskY) in the object's own frame.
    void setMask(MaskPtr mask) { mask_ = std::move(mask); }
    const MaskPtr& mask() const { return mask_; }
    double maskX() const { return maskX_; }
    double maskY() const { return maskY_; }
    double maskScaleX() const { return maskScaleX_; }
    double maskScaleY() const { return maskScaleY_; }
    double maskRotation() const { return maskRotation_; }
    void setMaskX(double v) { maskX_ = v; }
    void setMaskY(double v) { maskY_ = v; }
    void setMaskScaleX(double v) { maskScaleX_ = v; }
    void setMaskScaleY(double v) { maskScaleY_ = v; }
    void setMaskRotation(double v) { maskRotation_ = v; }
    // Whether the mask also limits where the object can be touched (true by default).
    bool isHitTestMasked() const { return hitTestMasked_; }
    void setHitTestMasked(bool on) { hitTestMasked_ = on; }
    // Mask frame to own frame.
    Affine maskTransform() const;

    // Per-object listeners. The target of an event without one becomes this object.
    bool addEventListener(const std::string& name, const gv::Value& listener);
    void removeEventListener(const std::string& name, const gv::Value& listener);
    bool hasEventListener(const std::string& name) const;
    bool hasEventListener(const std::string& name, const gv::Value& listener) const;
    std::vector<gv::Value> functionListeners(const std::string& name) const;
    std::vector<gv::Value> objectListeners(const std::string& name) const;
    // Returns whether a listener handled the event (returned true).
    bool dispatchEvent(const gv::TablePtr& event);

    // Properties by name: the object's own ones ("x", "width", "isVisible", "contentBounds" ...),
    // else the property table.
    virtual gv::Value get(std::string_view name) const;
    virtual void set(std::string_view name, const gv::Value& value);
    // The table of fields written onto the object by others, made on first use.
    const gv::TablePtr& properties();
    gv::Value property(const std::string& name) const;

    std::optional<double> animatableProperty(std::string_view name) const override;
    bool setAnimatableProperty(std::string_view name, double value) override;

    // A physics body stand-in: only its linear velocity, for objects that were given one.
    void addBody() { velocity_ = velocity_.value_or(Point{}); }
    bool hasBody() const { return velocity_.has_value(); }
    std::optional<Point> linearVelocity() const { return velocity_; }
    void setLinearVelocity(double vx, double vy);

    // Drawn when visible and not fully transparent.
    bool isShown() const { return visible_ && alpha_ > 0; }
    // The group this object is, or null: hit-testing walks many objects and asks this often.
    const Group* asGroup() const { return group_; }
    // Draws the object with the transform of its parent's frame to output pixels.
    void draw(DrawContext& context, const Affine& parentToPixels, double parentAlpha) const;
    // Whether a point of the own frame lies on the object (the mask not considered).
    virtual bool containsLocal(Point local) const { return localBounds().contains(local); }
    // Whether the mask lets a touch at this own-frame point through.
    bool maskShows(Point local) const;

protected:
    DisplayObject() = default;
    virtual void drawContent(DrawContext& context, const Affine& toPixels, double alpha) const = 0;
    // Groups keep the reference point as a fixed offset; other objects keep the anchor.
    virtual bool keepsAnchorOnResize() const { return true; }
    std::shared_ptr<DisplayObject> sharedFromThis() {
        return std::static_pointer_cast<DisplayObject>(shared_from_this());
    }

private:
    friend class Group;
    void markRemoved(std::vector<std::shared_ptr<DisplayObject>>& finalizing);

    std::weak_ptr<Group> parent_;
    const Group* group_ = nullptr;
    double x_ = 0, y_ = 0;
    double xScale_ = 1, yScale_ = 1;
    double rotation_ = 0, cos_ = 1, sin_ = 0;
    double alpha_ = 1;
    bool visible_ = true;
    bool hitTestable_ = false;
    bool removed_ = false;
    bool hitTestMasked_ = true;
    std::optional<ReferencePoint> anchor_;
    Point referenceOffset_;
    MaskPtr mask_;
    double maskX_ = 0, maskY_ = 0, maskScaleX_ = 1, maskScaleY_ = 1, maskRotation_ = 0;
    std::unique_ptr<ListenerRegistry> listeners_;
    gv::TablePtr properties_;
    std::optional<Point> velocity_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// A bounds record {xMin, xMax, yMin, yMax}, as scripts and tables read it.
gv::TablePtr boundsTable(const Bounds& bounds);

}  // namespace platform
