/*
 * Turns each art outline, in order, into one engine fixture: a circle when it carries a radius,
 * else a polygon.
 */
#include "shell/shape-fixtures.h"

std::vector<engine::PhysicsFixture> physicsFixturesOf(const std::vector<art::ShapeFixture>& shapes) {
    std::vector<engine::PhysicsFixture> out;
    for (const auto& s : shapes) {
        engine::PhysicsFixture f;
        if (s.radius) {
            f = engine::PhysicsFixture::circle(*s.radius);
        } else {
            std::vector<engine::Point> points;
            // The values are x, y pairs; an unpaired last one is dropped, so five values give two
            // points.
            for (std::size_t i = 0; i + 1 < s.shape.size(); i += 2) points.push_back({s.shape[i], s.shape[i + 1]});
            f = engine::PhysicsFixture::polygon(std::move(points));
        }
        f.density = s.density;
        f.friction = s.friction;
        f.bounce = s.bounce;
        f.filter = {s.filter.categoryBits, s.filter.maskBits, s.filter.groupIndex};
        out.push_back(std::move(f));
    }
    return out;
}
