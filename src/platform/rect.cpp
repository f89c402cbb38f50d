/*
 * Makes rectangles with negative sizes raised to 0, and works out the drawn box and the gradient's
 * end points.
 */
#include "platform/rect.h"

namespace engine {

std::shared_ptr<Rect> Rect::create(double width, double height) {
    return std::shared_ptr<Rect>(new Rect(width < 0 ? 0 : width, height < 0 ? 0 : height));
}

std::optional<Bounds> Rect::drawBounds() const {
    Bounds box = localBox();
    if (stroke && strokeWidth > 0) {
        // Half the stroke falls outside the edge: a width of 4 adds 2 on every side.
        const double half = strokeWidth / 2;
        box = {box.xMin - half, box.yMin - half, box.xMax + half, box.yMax + half};
    }
    return box;
}

std::pair<Point, Point> Gradient::unitPoints() const {
    // One point alone is not enough: direction then still decides.
    if (start && end) return {*start, *end};
    switch (direction) {
        case GradientDirection::down:
            return {{0.5, 0}, {0.5, 1}};
        case GradientDirection::up:
            return {{0.5, 1}, {0.5, 0}};
        case GradientDirection::left:
            return {{1, 0.5}, {0, 0.5}};
        case GradientDirection::right:
            return {{0, 0.5}, {1, 0.5}};
    }
    return {{0.5, 0}, {0.5, 1}};
}

}  // namespace engine
