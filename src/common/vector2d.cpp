/*
 * Vector arithmetic in doubles; the static functions return new vectors, while mult changes its
 * own.
 */
#include "common/vector2d.h"

#include <cmath>

Vector2D Vector2D::Sub(const Vector2D& a, const Vector2D& b) { return {a.x - b.x, a.y - b.y}; }

Vector2D Vector2D::Normalize(const Vector2D& v) {
    const double len = std::hypot(v.x, v.y);
    // Dividing by a zero length would give NaN parts.
    if (len == 0) return {0, 0};
    return {v.x / len, v.y / len};
}

Vector2D Vector2D::Perpendicular(const Vector2D& v) { return {v.y, -v.x}; }

void Vector2D::mult(double s) {
    x *= s;
    y *= s;
}
