#pragma once
// A straight line between two points. The object sits at the first point; the
// points are kept relative to it, so moving the object moves the whole line.

#include "platform/color.h"
#include "platform/display-object.h"

namespace engine {

class Line : public DisplayObject {
public:
    static std::shared_ptr<Line> create(double x1, double y1, double x2, double y2);

    Color stroke;
    double strokeWidth = 1;
    void setStrokeColor(double r, double g, double b, double a = 1) { stroke = {r, g, b, a}; }

    // The end point relative to the start (the object's position).
    Point end() const { return end_; }
    double width() const override;
    double height() const override;
    // The line's box is its two points' box; anchors do not apply.
    std::optional<Bounds> contentBounds() const override;
    // The two points' box widened by half the stroke.
    std::optional<Bounds> drawBounds() const override;
    bool hitsPoint(double cx, double cy) const override;

protected:
    explicit Line(Point end) : end_(end) {}

private:
    Point end_;
};

}  // namespace engine
