#pragma once
// Collision outlines of the menu's falling pieces, the reward items and two
// background bodies ("images/menu/falling-pieces/menu-pieces"), in the form a
// physics editor exports. Coordinates at scale 1 are pixels of the four-times
// art, relative to the body's centre; every outline is one convex polygon
// listed clockwise as seen on screen (y down), which is the counter-clockwise
// winding Box2D expects of raw coordinates.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct FixtureFilter {
    std::uint16_t categoryBits = 1;
    std::uint16_t maskBits = 0xFFFF;
    std::int16_t groupIndex = 0;

    bool operator==(const FixtureFilter&) const = default;
};

struct ShapeFixture {
    std::string pe_fixture_id;
    double density = 0;
    double friction = 0;
    double bounce = 0;
    FixtureFilter filter;
    std::vector<double> shape;     // x1, y1, x2, y2, ...
    std::optional<double> radius;  // a circle instead of a polygon (none in this set)

    bool operator==(const ShapeFixture&) const = default;
};

class PhysicsShapeSet {
public:
    std::map<std::string, std::vector<ShapeFixture>, std::less<>> data;

    // The body's fixtures in order; empty for a name outside the set.
    const std::vector<ShapeFixture>& get(std::string_view bodyName) const;
    // The fixture's id (position from 1); empty for an unknown body or position.
    std::string getFixtureId(std::string_view bodyName, int position) const;
};

// Builds the whole set afresh with every coordinate multiplied by scale.
PhysicsShapeSet physicsData(double scale = 1.0);

}  // namespace art
