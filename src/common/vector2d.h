#pragma once
// A small 2D vector, enough for the lightning bolt's midpoint displacement.

struct Vector2D {
    double x = 0;
    double y = 0;

    Vector2D() = default;
    Vector2D(double px, double py) : x(px), y(py) {}

    // a - b as a new vector.
    static Vector2D Sub(const Vector2D& a, const Vector2D& b);
    // A unit vector in the direction of v; a zero vector stays zero.
    static Vector2D Normalize(const Vector2D& v);
    // (v.y, -v.x).
    static Vector2D Perpendicular(const Vector2D& v);

    // Scales this vector in place.
    void mult(double s);

    bool operator==(const Vector2D&) const = default;
};
