/*
 * Builds, measures and hit-tests a line stored as a position plus a relative end point, so its
 * first point is local (0, 0).
 */
#include "platform/line.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Line> Line::create(double x1, double y1, double x2, double y2) {
    auto line = std::shared_ptr<Line>(new Line({x2 - x1, y2 - y1}));
    line->x = x1;
    line->y = y1;
    return line;
}

double Line::width() const { return std::abs(end_.x); }
double Line::height() const { return std::abs(end_.y); }

std::optional<Bounds> Line::drawBounds() const {
    const double half = strokeWidth / 2;
    return Bounds{std::min(0.0, end_.x) - half, std::min(0.0, end_.y) - half, std::max(0.0, end_.x) + half,
                  std::max(0.0, end_.y) + half};
}

std::optional<Bounds> Line::contentBounds() const { return transformBounds(localToContentTransform(), *drawBounds()); }

bool Line::hitsPoint(double cx, double cy) const {
    auto p = contentToLocal(cx, cy);
    if (!p) return false;
    // Distance from the segment, within half the stroke width.
    const double len2 = end_.x * end_.x + end_.y * end_.y;
    // Where along the line the nearest point lies, 0 at the start and 1 at the end; a zero-length
    // line uses its start. With end (10, 0), a point at (12, 0) gives 1.2, clamped to 1.
    double u = len2 > 0 ? (p->x * end_.x + p->y * end_.y) / len2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    const double dx = p->x - u * end_.x, dy = p->y - u * end_.y;
    const double half = std::max(strokeWidth / 2, 0.5);
    return dx * dx + dy * dy <= half * half;
}

}  // namespace engine
