/*
 * Implements the state and behaviour shared by everything on the stage: placement, masking,
 * listeners, named properties, removal and drawing. Position, scale, rotation and reference point
 * meet in localTransform, which drawing, content bounds and point conversion all build on. Named
 * access tries the numeric properties first, then the other built-in names, then a property table
 * made on demand. Removal detaches an object, marks its whole subtree, and only then dispatches
 * "finalize".
 */
#include "platform/display/DisplayObject.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/display/DrawContext.hpp"
#include "platform/display/Group.hpp"

namespace platform {

namespace {

struct NamedReference {
    std::string_view name;
    ReferencePoint point;
};

constexpr NamedReference kReferenceNames[] = {
    {"topLeft", ReferencePoint::TopLeft},         {"topCenter", ReferencePoint::TopCenter},
    {"topRight", ReferencePoint::TopRight},       {"centerLeft", ReferencePoint::CenterLeft},
    {"center", ReferencePoint::Center},           {"centerRight", ReferencePoint::CenterRight},
    {"bottomLeft", ReferencePoint::BottomLeft},   {"bottomCenter", ReferencePoint::BottomCenter},
    {"bottomRight", ReferencePoint::BottomRight},
};

}  // namespace

std::optional<ReferencePoint> referencePointNamed(std::string_view name) {
    for (const auto& entry : kReferenceNames) {
        if (entry.name == name) return entry.point;
    }
    return std::nullopt;
}

// The enum runs row by row, three to a row, so the remainder by 3 picks the column and the
// quotient picks the row. CenterRight is 5: 5 % 3 = 2 gives xMax and 5 / 3 = 1 gives the middle y.
// Reordering ReferencePoint breaks this. An empty box yields the origin.
Point referencePointOf(const Bounds& box, ReferencePoint point) {
    if (box.empty()) return Point{};
    const auto index = static_cast<int>(point);
    const double xs[3] = {box.xMin, (box.xMin + box.xMax) / 2, box.xMax};
    const double ys[3] = {box.yMin, (box.yMin + box.yMax) / 2, box.yMax};
    return Point{xs[index % 3], ys[index / 3]};
}

gv::TablePtr boundsTable(const Bounds& bounds) {
    return gv::Table::of({{"xMin", bounds.xMin},
                          {"xMax", bounds.xMax},
                          {"yMin", bounds.yMin},
                          {"yMax", bounds.yMax}});
}

DisplayObject::~DisplayObject() = default;

// The sine and cosine are cached here for localTransform, so rotation_ must not be written without
// them. At 90 degrees they are 1 and 0, which sends the own x axis to the parent's y axis.
void DisplayObject::setRotation(double degrees) {
    rotation_ = degrees;
    const double r = degrees * M_PI / 180.0;
    cos_ = std::cos(r);
    sin_ = std::sin(r);
}

void DisplayObject::setAlpha(double alpha) {
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

void DisplayObject::setWidth(double width) {
    // Objects without a size of their own (groups) follow a new width by their scale.
    const double own = localBounds().width();
    // The scale is replaced, not multiplied: an own width of 50 set to 100 gives a scale of 2,
    // whatever it was before. With no extent there is nothing to divide by and the scale stays.
    if (own > 0) xScale_ = width / own;
}

void DisplayObject::setHeight(double height) {
    const double own = localBounds().height();
    if (own > 0) yScale_ = height / own;
}

void DisplayObject::translate(double dx, double dy) {
    setPosition(x_ + dx, y_ + dy);
}

void DisplayObject::rotate(double degrees) {
    setRotation(rotation_ + degrees);
}

// A kept anchor is worked out from the current bounds on each call, so it follows a resize. For an
// image centred on its origin and anchored TopLeft, growing from 100 to 200 wide moves the offset
// from -50 to -100, and its left edge stays at x. Where the anchor is not kept, the stored offset
// is used even if anchor_ is set.
Point DisplayObject::referenceOffset() const {
    if (anchor_ && keepsAnchorOnResize()) return referencePointOf(localBounds(), *anchor_);
    return referenceOffset_;
}

void DisplayObject::setReferenceOffset(Point offset) {
    // The new point's place in the parent must be found with the old reference still in force.
    // Taking it as the new x and y leaves localTransform unchanged, so the object does not move on
    // screen.
    const Point where = localTransform().apply(offset);
    anchor_.reset();
    referenceOffset_ = offset;
    x_ = where.x;
    y_ = where.y;
}

void DisplayObject::setReferencePoint(ReferencePoint point) {
    const Point offset = referencePointOf(localBounds(), point);
    setReferenceOffset(offset);
    // Set last, because setReferenceOffset clears the anchor. The offset it stored still serves
    // objects that do not keep their anchor.
    anchor_ = point;
}

// Scales first, then rotates, then shifts so that the reference point lands on (x, y). With x =
// 100, a reference of (10, 0), xScale 2 and no rotation, the shift is 100 - 20 = 80, and the own
// point 10 maps to 80 + 20 = 100.
Affine DisplayObject::localTransform() const {
    const Point r = referenceOffset();
    const double a = cos_ * xScale_, b = sin_ * xScale_;
    const double c = -sin_ * yScale_, d = cos_ * yScale_;
    return Affine{a, b, c, d, x_ - (a * r.x + c * r.y), y_ - (b * r.x + d * r.y)};
}

Affine DisplayObject::contentTransform() const {
    Affine t = localTransform();
    // Each ancestor goes on the left, since its transform applies after those below it. The
    // topmost ancestor's own transform is included.
    for (auto p = parent(); p; p = p->parent()) t = p->localTransform() * t;
    return t;
}

Bounds DisplayObject::contentBounds() const {
    const Affine t = contentTransform();
    const Bounds local = localBounds();
    if (local.empty()) {
        // Nothing to measure (an empty group): a box of no size at the object's origin.
        const Point p = t.apply(Point{});
        return Bounds::of(p.x, p.y, p.x, p.y);
    }
    return t.apply(local);
}

std::optional<Point> DisplayObject::contentToLocal(Point content) const {
    const auto inverse = contentTransform().inverse();
    // A zero scale on the object or on an ancestor flattens the frame, so a content point has no
    // single own point to go back to.
    if (!inverse) return std::nullopt;
    return inverse->apply(content);
}

void DisplayObject::markRemoved(std::vector<std::shared_ptr<DisplayObject>>& finalizing) {
    // Tested before the flag is set, so an object already marked is not queued again. Parents
    // enter the list ahead of their descendants, and the shared pointers in it keep each one alive
    // until its event is sent.
    if (!removed_ && hasEventListener("finalize")) finalizing.push_back(sharedFromThis());
    removed_ = true;
    if (group_) {
        for (const auto& child : group_->children()) child->markRemoved(finalizing);
    }
}

void DisplayObject::removeSelf() {
    // Keep this object alive until the end of the call: the parent may hold the last reference.
    const auto self = weak_from_this().lock();
    // Detaching comes first, so a "finalize" listener finds this object already out of its parent,
    // while its descendants are still attached below it.
    if (auto p = parent()) p->remove(*this);
    // The whole subtree is marked before anyone hears of it, so listeners may change the tree.
    std::vector<std::shared_ptr<DisplayObject>> finalizing;
    markRemoved(finalizing);
    for (const auto& object : finalizing) object->dispatchEvent(gv::makeEvent("finalize"));
}

void DisplayObject::toFront() {
    // Child positions count from 1 at the bottom: among three children the front is 3 and the back
    // is 1. Without a parent neither call does anything.
    if (auto p = parent()) p->moveChild(*this, p->numChildren());
}

void DisplayObject::toBack() {
    if (auto p = parent()) p->moveChild(*this, 1);
}

// A mask point is scaled, then rotated, then moved to (maskX, maskY), so the mask offset is not
// affected by the mask's own scale or rotation.
Affine DisplayObject::maskTransform() const {
    return Affine::translation(maskX_, maskY_) * Affine::rotation(maskRotation_) *
           Affine::scaling(maskScaleX_, maskScaleY_);
}

bool DisplayObject::maskShows(Point local) const {
    if (!mask_ || !hitTestMasked_) return true;
    const auto inverse = maskTransform().inverse();
    // The mask is looked up in its own frame, hence the inverse. A mask scaled to nothing has no
    // inverse and lets no touch through.
    return inverse && mask_->shows(inverse->apply(local));
}

bool DisplayObject::addEventListener(const std::string& name, const gv::Value& listener) {
    if (!listeners_) listeners_ = std::make_unique<ListenerRegistry>();
    return listeners_->add(name, listener);
}

void DisplayObject::removeEventListener(const std::string& name, const gv::Value& listener) {
    if (listeners_) listeners_->remove(name, listener);
}

bool DisplayObject::hasEventListener(const std::string& name) const {
    return listeners_ && listeners_->has(name);
}

bool DisplayObject::hasEventListener(const std::string& name, const gv::Value& listener) const {
    return listeners_ && listeners_->contains(name, listener);
}

std::vector<gv::Value> DisplayObject::functionListeners(const std::string& name) const {
    return listeners_ ? listeners_->functionListeners(name) : std::vector<gv::Value>{};
}

std::vector<gv::Value> DisplayObject::objectListeners(const std::string& name) const {
    return listeners_ ? listeners_->objectListeners(name) : std::vector<gv::Value>{};
}

bool DisplayObject::dispatchEvent(const gv::TablePtr& event) {
    if (!event) return false;
    // The caller's table is changed, even when this object has no listeners. A target already
    // present stays, so an event passed on to a second object still names the first.
    if (!event->has("target")) event->set("target", gv::Value(sharedFromThis()));
    if (!listeners_) return false;
    // A listener may drop the last outside reference to this object.
    const auto self = weak_from_this().lock();
    return listeners_->dispatch(event);
}

const gv::TablePtr& DisplayObject::properties() {
    // The table is made on the first call here, while property() reads without creating one, so
    // looking up a missing field allocates nothing.
    if (!properties_) properties_ = gv::Table::make();
    return properties_;
}

gv::Value DisplayObject::property(const std::string& name) const {
    return properties_ ? properties_->get(name) : gv::Value();
}

gv::Value DisplayObject::get(std::string_view name) const {
    // Numeric names win over the table. "vx" and "vy" count as numeric only once the object has a
    // body; before that they are looked up as ordinary fields.
    if (auto n = animatableProperty(name)) return *n;
    if (name == "isVisible") return visible_;
    if (name == "isHitTestable") return hitTestable_;
    if (name == "isHitTestMasked") return hitTestMasked_;
    if (name == "contentWidth") return contentWidth();
    if (name == "contentHeight") return contentHeight();
    if (name == "contentBounds") return boundsTable(contentBounds());
    if (name == "xReference") return referenceOffset().x;
    if (name == "yReference") return referenceOffset().y;
    if (name == "parent") {
        if (auto p = parent()) return gv::Value(std::static_pointer_cast<gv::Object>(p));
        return {};
    }
    return property(std::string(name));
}

void DisplayObject::set(std::string_view name, const gv::Value& value) {
    if (const auto n = value.toNumber(); n && setAnimatableProperty(name, *n)) return;
    if (name == "isVisible") return setVisible(value.truthy());
    if (name == "isHitTestable") return setHitTestable(value.truthy());
    if (name == "isHitTestMasked") return setHitTestMasked(value.truthy());
    if (const auto n = value.toNumber(); n && name == "xReference") {
        // Only one coordinate changes; the other is read from the current reference, which may
        // come from an anchor. The result is a fixed offset, so the anchor is dropped and later
        // resizes no longer move the point.
        return setReferenceOffset({*n, referenceOffset().y});
    }
    if (const auto n = value.toNumber(); n && name == "yReference") {
        return setReferenceOffset({referenceOffset().x, *n});
    }
    properties()->set(std::string(name), value);
}

// The names here and in setAnimatableProperty must stay in step. An absent result, or false from
// the setter, tells get and set to carry on with their other names and the table.
std::optional<double> DisplayObject::animatableProperty(std::string_view name) const {
    if (name == "x") return x_;
    if (name == "y") return y_;
    if (name == "width") return width();
    if (name == "height") return height();
    if (name == "xScale") return xScale_;
    if (name == "yScale") return yScale_;
    if (name == "alpha") return alpha_;
    if (name == "rotation") return rotation_;
    if (name == "maskX") return maskX_;
    if (name == "maskY") return maskY_;
    if (name == "maskScaleX") return maskScaleX_;
    if (name == "maskScaleY") return maskScaleY_;
    if (name == "maskRotation") return maskRotation_;
    if (name == "vx" && velocity_) return velocity_->x;
    if (name == "vy" && velocity_) return velocity_->y;
    return std::nullopt;
}

bool DisplayObject::setAnimatableProperty(std::string_view name, double value) {
    if (name == "x") return setX(value), true;
    if (name == "y") return setY(value), true;
    if (name == "width") return setWidth(value), true;
    if (name == "height") return setHeight(value), true;
    if (name == "xScale") return setXScale(value), true;
    if (name == "yScale") return setYScale(value), true;
    if (name == "alpha") return setAlpha(value), true;
    if (name == "rotation") return setRotation(value), true;
    if (name == "maskX") return setMaskX(value), true;
    if (name == "maskY") return setMaskY(value), true;
    if (name == "maskScaleX") return setMaskScaleX(value), true;
    if (name == "maskScaleY") return setMaskScaleY(value), true;
    if (name == "maskRotation") return setMaskRotation(value), true;
    if (name == "vx" && velocity_) return setLinearVelocity(value, velocity_->y), true;
    if (name == "vy" && velocity_) return setLinearVelocity(velocity_->x, value), true;
    return false;
}

void DisplayObject::setLinearVelocity(double vx, double vy) {
    // Velocity is stored only for objects that were given a body through addBody; for others the
    // call has no effect.
    if (velocity_) *velocity_ = Point{vx, vy};
}

void DisplayObject::draw(DrawContext& context, const Affine& parentToPixels,
                         double parentAlpha) const {
    if (!isShown()) return;
    const Affine toPixels = parentToPixels * localTransform();
    // Opacity multiplies down the tree: 0.5 inside a group at 0.5 draws at 0.25. A hidden or fully
    // transparent group returns above, before its content is drawn.
    const double alpha = parentAlpha * alpha_;
    if (!mask_) {
        drawContent(context, toPixels, alpha);
        return;
    }
    // Masked: draw into a layer, multiply the layer by the mask's alpha, then compose it.
    Renderer& renderer = context.renderer();
    renderer.pushLayer();
    drawContent(context, toPixels, alpha);
    renderer.beginMaskLayer();
    // The mask is placed through the object's own frame, so it moves, turns and scales with the
    // object. It is drawn at alpha 1.0 because the content in the layer already carries the
    // object's opacity.
    context.drawBitmap(toPixels * maskTransform(), mask_->alphaBitmap(),
                       Bounds::centred(mask_->width(), mask_->height()), TextureRegion{}, Colour{},
                       1.0, Blend::Copy);
    renderer.applyMaskLayer();
    renderer.popLayer();
}

}  // namespace platform
