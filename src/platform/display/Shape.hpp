/*
 * Declares the vector shapes and divides the work between them: the base holds fill and stroke and
 * does the drawing, while subclasses hold the dimensions and supply outline, box and size setters.
 * The setters here just store values, and the outline is computed from them at draw time, so these
 * classes have no cached geometry to refresh. The polyline stands outside this scheme, with its
 * own colour, width and points.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/FillColourTarget.hpp"
#include "platform/display/Colour.hpp"
#include "platform/display/DisplayObject.hpp"

namespace platform {

// A filled, optionally outlined vector shape centred on its origin.
class Shape : public DisplayObject, public FillColourTarget {
public:
    const Paint& fill() const { return fill_; }
    void setFill(Paint paint) { fill_ = std::move(paint); }
    // Replaces the whole paint, whatever kind it held before.
    void setFillColour(double r, double g, double b, double a) override {
        fill_ = Colour{r, g, b, a};
    }
    const Colour& strokeColour() const { return stroke_; }
    void setStrokeColour(const Colour& colour) { stroke_ = colour; }
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width) { strokeWidth_ = width; }

    // Answers strokeWidth itself and passes other names on to the base class.
    std::optional<double> animatableProperty(std::string_view name) const override;
    bool setAnimatableProperty(std::string_view name, double value) override;

protected:
    Shape() = default;
    // The outline in the own frame, clockwise, for a pixel scale (curves are made finer on
    // larger outputs).
    virtual std::vector<Point> outline(double pixelScale) const = 0;
    void drawContent(DrawContext& context, const Affine& toPixels, double alpha) const override;

private:
    Paint fill_ = Colour{};
    Colour stroke_ = Colour{};
    // At 0 no outline is drawn.
    double strokeWidth_ = 0;
};

class Rect : public Shape {
public:
    static std::shared_ptr<Rect> create(double width, double height);
    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double width) override { width_ = width; }
    void setHeight(double height) override { height_ = height; }
    // The stroke is not counted in the box.
    Bounds localBounds() const override { return Bounds::centred(width_, height_); }

protected:
    // Ignores the pixel scale, since four corners need no refinement.
    std::vector<Point> outline(double pixelScale) const override;

private:
    double width_ = 0, height_ = 0;
};

// Takes size and box from the plain rectangle and changes only the outline, which falls back to
// the four corners when the radius is 0 or less.
class RoundedRect : public Rect {
public:
    static std::shared_ptr<RoundedRect> create(double width, double height, double cornerRadius);
    double cornerRadius() const { return radius_; }
    void setCornerRadius(double radius) { radius_ = radius; }

protected:
    std::vector<Point> outline(double pixelScale) const override;

private:
    // Kept as requested, possibly more than fits; the outline limits it to half the shorter side.
    double radius_ = 0;
};

class Circle : public Shape {
public:
    static std::shared_ptr<Circle> create(double radius);
    double radius() const { return radius_; }
    void setRadius(double radius) { radius_ = radius; }
    double width() const override { return 2 * radius_; }
    double height() const override { return 2 * radius_; }
    // Also changes the height: a width of 30 makes the radius 15 and the height 30. When both are
    // set, the later call wins.
    void setWidth(double width) override { radius_ = width / 2; }
    void setHeight(double height) override { radius_ = height / 2; }
    Bounds localBounds() const override { return Bounds::centred(2 * radius_, 2 * radius_); }
    // Compares squares, which saves the root, and counts the edge as inside. Radius 5 holds (3,
    // 4), since 9 + 16 = 25, but not (4, 4), although that lies inside the box.
    bool containsLocal(Point local) const override {
        return local.x * local.x + local.y * local.y <= radius_ * radius_;
    }

protected:
    std::vector<Point> outline(double pixelScale) const override;

private:
    double radius_ = 0;
};

// A polyline; its origin is its first point and its points are kept relative to it.
class Line : public DisplayObject {
public:
    static std::shared_ptr<Line> create(Point from, Point to);
    // Adds a point given in the coordinates the line was made in.
    void append(Point p);
    // Relative to the first point, not in the coordinates given to create or append.
    const std::vector<Point>& points() const { return points_; }
    const Colour& colour() const { return colour_; }
    void setStrokeColour(const Colour& colour) { colour_ = colour; }
    double strokeWidth() const { return width_; }
    void setStrokeWidth(double width) { width_ = width; }
    Bounds localBounds() const override;

protected:
    void drawContent(DrawContext& context, const Affine& toPixels, double alpha) const override;
    bool keepsAnchorOnResize() const override { return false; }

private:
    // The creation point, kept apart from the object's position because append needs it after the
    // line has moved.
    Point origin_;
    std::vector<Point> points_;
    Colour colour_ = Colour{};
    double width_ = 1;
};

}  // namespace platform
