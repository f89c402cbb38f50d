/*
 * Keeps a fixed table of collision outlines by body name and turns it into fixture lists at a
 * requested scale. The builder makes one fixture per outline, so a body with several outlines gets
 * several fixtures that share density, friction and filter. Lookups read only the map of the set
 * they are called on, so sets built at different scales stay independent.
 */
#include "art/physics-shape-set.h"

namespace art {

namespace {

struct BodyRow {
    const char* name;
    double density;
    double friction;
    // In Box2D two fixtures of group 0 collide only if each one's mask holds the other's category.
    // Pieces (category 2, mask 3) meet each other and "menu-bg@4x" (1, mask 2); BOMB (8, mask 12)
    // meets only category 4 or 8.
    std::uint16_t category;
    std::uint16_t mask;
    // One flat x, y list per convex polygon; "menu-bg@4x" needs three, for its left, right and
    // bottom parts.
    std::vector<std::vector<double>> outlines;
};

// Traced around the four-times art of each piece (the menu sheet draws the
// pieces from these same outlines).
const std::vector<BodyRow>& bodyRows() {
    static const std::vector<BodyRow> rows = {
        {"DEEP_BLUE", 2, 0, 2, 3, {{44, 38, -46, 40, -1, -41}}},
        {"GEM1", 22, 1.8, 2, 3, {{1, -46, 43, 41, -42, 41}}},
        {"GEM2", 24, 2, 2, 3, {{0, -40, 39, -8, 24, 49, -24, 49, -39, -8}}},
        {"GEM3", 26, 2, 2, 3, {{1, -58, 32, -42, 42, -6, 26, 34, -6, 47, -34, 30, -40, -20}}},
        {"GEM4", 28, 2, 2, 3, {{1, -40, 40, 0, 0, 38, -38, -1}}},
        {"GEM5", 30, 2, 2, 3, {{-47, -50, 49, -44, 40, 45, -40, 40}}},
        {"GEM6", 32, 2, 2, 3, {{3, -49, 44, -14, 28, 48, -24, 46, -38, -12}}},
        {"GEM7", 34, 2, 2, 3, {{-44, -30, 30, -42, 41, 30, -30, 43}}},
        {"GEM8", 36, 2, 2, 3, {{-2, -46, 39, -16, 24, 44, -28, 42, -42, -14}}},
        {"GEM9", 28, 2, 2, 3, {{-41, -35, 44, -35, 30, 47, -28, 47}}},
        {"GREEN", 10, 0.5, 2, 3, {{1, -48, 39, -14, 24, 42, -22, 42, -37, -14}}},
        {"LIGHT_BLUE", 20, 1, 2, 3, {{-37, -45, 43, -47, 45, 41, -35, 43}}},
        {"ORANGE", 14, 0.5, 2, 3, {{0, -45, 45, -12, 28, 36, -26, 36, -43, -12}}},
        {"PINK", 18, 1, 2, 3, {{-44, -20, 20, -43, 54, 14, -10, 36}}},
        {"RED", 16, 1, 2, 3, {{5, -53, 44, -8, 0, 36, -35, -10}}},
        {"YELLOW", 12, 0.7, 2, 3, {{-34, -47, 31, -40, 25, 43, -30, 36}}},
        {"BOMB", 20, 1000, 8, 12, {{-27, -62, 30, -62, 64, -27, 64, 29, 30, 63, -27.5, 63, -63, 27, -63, -30}}},
        {"menu-bg@4x",
         2,
         10,
         1,
         2,
         {{-671, -512, -560, 482, -671, 482},
          {747, -512, 747, 482, 640, 482},
          {-560, 400, 640, 400, 640, 482, -560, 482}}},
        {"menu-bg@4x (2)", 2, 0, 4, 8, {{-1024, 728, -984, 768, -1024, 768}}},
    };
    return rows;
}

}  // namespace

const std::vector<ShapeFixture>& PhysicsShapeSet::get(std::string_view bodyName) const {
    static const std::vector<ShapeFixture> none;
    const auto it = data.find(bodyName);
    return it == data.end() ? none : it->second;
}

std::string PhysicsShapeSet::getFixtureId(std::string_view bodyName, int position) const {
    const std::vector<ShapeFixture>& fixtures = get(bodyName);
    // Positions 1 to 3 of "menu-bg@4x" read indexes 0 to 2. The test for less than 1 comes first,
    // so no negative number reaches the unsigned cast.
    if (position < 1 || static_cast<std::size_t>(position) > fixtures.size()) return {};
    return fixtures[position - 1].pe_fixture_id;
}

PhysicsShapeSet physicsData(double scale) {
    PhysicsShapeSet set;
    for (const BodyRow& row : bodyRows()) {
        std::vector<ShapeFixture>& fixtures = set.data[row.name];
        for (const std::vector<double>& outline : row.outlines) {
            ShapeFixture fixture;
            fixture.density = row.density;
            fixture.friction = row.friction;
            fixture.bounce = 0;
            fixture.filter = {row.category, row.mask, 0};
            fixture.shape.reserve(outline.size());
            // Only lengths scale: at 0.25 an x of 44 becomes 11, while density and friction stay
            // as listed.
            for (double v : outline) fixture.shape.push_back(v * scale);
            if (fixture.radius) *fixture.radius *= scale;
            fixtures.push_back(std::move(fixture));
        }
    }
    return set;
}

}  // namespace art
